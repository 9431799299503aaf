/*
 * Splits a multiplexed stream in which every frame has samples of A and B plus a third word whose
 * meaning depends on the frame's place in the superframe. Each frame is also fed to the superframe
 * assembler, and both assemblers report to OnPacket. The derived class supplies the superframe and
 * the meaning of each place.
 */
#include "devices/live/CQZRProtocol3Multiplexed.h"

#include "devices/live/CQZRPacket3SomnexaFrame.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/SevenBitWords.h"

void CQZRProtocol3Multiplexed::InitializeWith(std::unique_ptr<CQZRPacket3> frame, float tickRate, int32_t byteRate,
                                              int32_t protocolType) {
  m_liSyncCountdownStart = 2;
  m_pPacket = std::move(frame);
  m_pPacket->Init();
  m_pPacket->SetCallbacks(Callbacks());
  Superframe().Init();
  Superframe().SetCallbacks(Callbacks());
  m_fTickRate = tickRate;
  // Each slow channel has three places in a superframe: 200 frames a second and 30 frames give 20
  // samples a second.
  const float slowRate = tickRate * 3 / static_cast<float>(Superframe().FrameCount());
  for (int i = 0; i < 8; ++i) m_fChannelRates[i] = i < 2 ? tickRate : slowRate;
  m_liChannelCount = 8;
  m_liByteRate = byteRate;
  m_liProtocolType = protocolType;
  m_liEncoderModelType = QZRAPI_ET_QUORVELPLUS;
  CQZRProtocol3::Initialize();
}

void CQZRProtocol3Multiplexed::FeedSuperframe(const uint8_t* bytes, int count) {
  while (count > 0) {
    const int used = Superframe().Feed(bytes, count);
    if (used <= 0) break;
    bytes += used;
    count -= used;
  }
}

void CQZRProtocol3Multiplexed::OnPacket(CQZRPacket3* packet) {
  if (packet == m_pPacket.get())
    OnFrame();
  else
    OnSuperframe();
}

void CQZRProtocol3Multiplexed::OnFrame() {
  // The cast is unchecked, so InitializeWith must be given a CQZRPacket3SomnexaFrame or a class
  // derived from it.
  const auto& frame = static_cast<const CQZRPacket3SomnexaFrame&>(*m_pPacket);
  // The superframe may complete here, making this frame its last.
  FeedSuperframe(frame.Data(), frame.GetLength());
  m_fSampleValues[0] = static_cast<float>(frame.GetSampleA());
  m_fSampleValues[1] = static_cast<float>(frame.GetSampleB());
  // Until the superframe is synchronised the third word's place is unknown, so only A and B go out
  // and the index does not move.
  if (!Superframe().IsSynchronised()) {
    OnSamples(2, m_fSampleValues, 0, 0);
    return;
  }
  // Read only after the feed, since OnSuperframe may have just set the index to the last frame.
  const int32_t index = m_liFrameIndex;
  if (m_pConsumer && index >= 0 && index <= Superframe().LastFrame()) {
    const uint16_t x = frame.GetMultiplexedWord();
    const int32_t channel = ChannelOfFrame(index);
    if (channel >= 0) {
      // A bad word in a channel place drops the whole frame, A and B included.
      if (!CQZRPacket3::IsDataWord(x)) {
        m_pPacket->OnError();
        return;
      }
      m_fSampleValues[2] = static_cast<float>(seven_bit::Sample(x));
      OnSamples(3, m_fSampleValues, channel, 0);
    } else {
      TakeFrameStatus(index, x);
      OnSamples(2, m_fSampleValues, 0, 0);
    }
  }
  m_liFrameIndex = index >= Superframe().LastFrame() ? 0 : index + 1;
}

void CQZRProtocol3Multiplexed::OnSuperframe() {
  // Runs before the count is raised, so the derived class can recognise the first superframe by a
  // count of 0.
  TakeSuperframeStatus();
  ++m_dwStatusBlockCount;
  // The frame being fed completed the superframe: it is the last one.
  m_liFrameIndex = Superframe().LastFrame();
  OnStatusUpdate();
}

void CQZRProtocol3Multiplexed::OnPacketError(CQZRPacket3* packet) {
  // The mark keeps an error passed on to the other assembler from being passed back again if it is
  // reported here.
  if (!m_byErrorHandlerMark) {
    m_byErrorHandlerMark = 1;
    if (packet == m_pPacket.get())
      AbortSuperframe();
    else
      m_pPacket->OnError();
    if (m_pConsumer) m_pConsumer->OnPacketError(nullptr);
  }
  m_liFrameIndex = -1;
  m_byErrorHandlerMark = 0;
}
