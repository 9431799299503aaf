// Numbers of the language library's texts that several parts of the program
// show (see LanguageTexts.h).
#pragma once

constexpr int kTextSelectClient = 155;
constexpr int kTextCannotOpen = 189;
constexpr int kTextCannotCreate = 262;
constexpr int kTextNoNewFile = 262;
constexpr int kTextKey = 284;
constexpr int kTextOneStimulus = 311;
constexpr int kTextOneStimulusScreen = 311;
constexpr int kTextBadScript = 325;
constexpr int kTextWordFailed = 360;
constexpr int kTextScreen = 440;
constexpr int kTextCannotOpenBridge = 474;
constexpr int kTextCannotReassign = 475;
constexpr int kTextCannotSetUpChannels = 494;
constexpr int kTextRecordNotFound = 583;
constexpr int kTextNoDvd = 538;
constexpr int kTextNoCdDrive = 778;
constexpr int kTextSyncSensorMissing = 2199;
constexpr int kTextSelectChannelSet = 769;
constexpr int kTextProcessingSession = 785;
constexpr int kTextNoCategory = 933;
constexpr int kTextAllSuites = 956;
constexpr int kTextNoSuite = 966;
constexpr int kTextOk = 1002;
constexpr int kTextCancel = 1003;
constexpr int kTextClose = 1004;
constexpr int kTextAllCategories = 1403;
constexpr int kTextOutdatedUnitFile = 1422;
constexpr int kTextClientAgeUndefined = 2132;
constexpr int kTextNoThread = 2341;
constexpr int kTextProcessingFiles = 2634;
constexpr int kTextContinue = 711;
constexpr int kTextLabel = 285;
constexpr int kTextNoStatistics = 2598;
