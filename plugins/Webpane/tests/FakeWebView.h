// A Webpane backend for tests: it records the scripts a view runs, answers
// scripts from a table, completes navigations at once, and lets the test
// send the page's web messages. Installed for the lifetime of a FakeWebViews.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugins/Webpane/WebpaneView.h"

namespace webpanetest {

class FakeWebView final : public webpane::WebViewBackend {
 public:
  ~FakeWebView() override {
    if (gone) ++*gone;
  }
  bool Create(HWND parentWindow, const RECT& place, webpane::PageEvents* pageEvents) override {
    parent = parentWindow;
    bounds = place;
    events = pageEvents;
    return true;
  }
  void Navigate(const std::string& uri) override {
    navigations.push_back(uri);
    events->OnDocumentLoaded();
  }
  void RunScript(const std::string& script) override { Take(script); }
  // Answers at once; a script without an answer fails.
  std::shared_future<std::string> Evaluate(const std::string& script) override {
    Take(script);
    std::promise<std::string> promise;
    const auto answer = answers.find(script);
    if (answer == answers.end())
      promise.set_exception(std::make_exception_ptr(std::runtime_error("no answer")));
    else
      promise.set_value(answer->second);
    return promise.get_future().share();
  }
  void SetBounds(const RECT& place) override { bounds = place; }
  void SetVisible(bool shown) override { visible = shown; }
  std::shared_future<std::vector<uint8_t>> Snapshot(int width, int height) override {
    std::promise<std::vector<uint8_t>> promise;
    promise.set_value({0xFF, 0xD8, uint8_t(width), uint8_t(height)});
    return promise.get_future().share();
  }

  // A web message of the page.
  void Send(const std::string& text) { events->OnWebMessage(text); }
  // Records a script, with the video page's answers to its set-up and to a
  // new video.
  void Take(const std::string& script) {
    scripts.push_back(script);
    if (answerLoad && script.rfind("load(", 0) == 0) Send("YTLOADED");
    if (answerCue && script.rfind("addVideo(", 0) == 0) Send("YTCUED");
  }

  HWND parent = nullptr;
  RECT bounds{};
  bool visible = false;
  bool answerLoad = true;
  bool answerCue = true;
  webpane::PageEvents* events = nullptr;
  int* gone = nullptr;  // counts the fakes destroyed
  std::vector<std::string> navigations;
  std::vector<std::string> scripts;
  std::map<std::string, std::string> answers;
};

// Every view made while it lives gets a fake, in order; the fakes live as
// long as their views.
class FakeWebViews {
 public:
  FakeWebViews() {
    webpane::SetBackendFactoryForTesting([this]() -> std::unique_ptr<webpane::WebViewBackend> {
      auto fake = std::make_unique<FakeWebView>();
      fake->answerLoad = answerLoad;
      fake->answerCue = answerCue;
      fake->gone = &gone;
      made.push_back(fake.get());
      return fake;
    });
  }
  ~FakeWebViews() { webpane::SetBackendFactoryForTesting(nullptr); }
  FakeWebView& Last() { return *made.back(); }

  bool answerLoad = true;
  bool answerCue = true;
  int gone = 0;
  std::vector<FakeWebView*> made;
};

}  // namespace webpanetest
