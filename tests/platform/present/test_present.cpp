// Presenters: the headless one of every test and the SDL2 desktop window
// under SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/present/headless.h"
#include "platform/present/keymap.h"
#include "platform/present/sdl.h"
#include "platform/render/surface.h"
#include "sdl_events.h"

namespace {

using present::Event;

TEST(Headless, WritesTheScreenAsPng) {
  present::HeadlessPresenter p(8, 6);
  // Boxes are left, top, right, bottom, with right and bottom outside the box: this fill paints x
  // 2 to 4 and y 1 to 3. Pixel (2, 1) is therefore coloured, while (5, 4) keeps the white
  // background.
  p.Screen().Fill({2, 1, 5, 4}, 0x3366CC);
  p.Present();
  // Presenting hands over just the changed box, not the whole 8x6 screen.
  EXPECT_EQ(p.Presented(), (std::vector<render::Box>{{2, 1, 5, 4}}));
  const std::string path = ::testing::TempDir() + "headless_screen.png";
  ASSERT_TRUE(p.WritePng(path));
  auto back = render::ReadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 8);
  EXPECT_EQ(back->Pixel(2, 1), 0x3366CCu);
  EXPECT_EQ(back->Pixel(5, 4), 0xFFFFFFu);
  std::remove(path.c_str());
}

TEST(Headless, ScriptedEventsComeInOrderAndNeverWait) {
  present::HeadlessPresenter p(10, 10);
  Event key;
  key.kind = Event::Kind::KeyDown;
  key.virtualKey = 'A';
  key.scanCode = 0x1E;
  Event text;
  text.kind = Event::Kind::TextInput;
  text.text = "a";
  p.Inject(key);
  p.Inject(text);
  // The resize queues an event of its own behind the two injected ones, so the third NextEvent
  // below returns it, with the new width in x.
  p.ResizeScreen(20, 5);
  EXPECT_EQ(p.NextEvent(1000), key);
  EXPECT_EQ(p.NextEvent(1000), text);
  auto resize = p.NextEvent(0);
  ASSERT_TRUE(resize);
  EXPECT_EQ(resize->kind, Event::Kind::Resize);
  EXPECT_EQ(resize->x, 20);
  EXPECT_EQ(p.Screen().Height(), 5);
  EXPECT_FALSE(p.NextEvent(60000));  // nothing scripted: at once
  p.SetClipboardText("Zwischenablage");
  EXPECT_EQ(p.ClipboardText(), "Zwischenablage");
}

TEST(Headless, ActiveFallsBackToAHeadlessScreen) {
  present::HeadlessPresenter mine(3, 3);
  present::SetActive(&mine);
  EXPECT_EQ(&present::Active(), &mine);
  // The active presenter is held by address, so it must be unset before the local one goes out of
  // scope.
  present::SetActive(nullptr);
  EXPECT_NE(&present::Active(), &mine);
  EXPECT_EQ(present::Active().Screen().Width(), 640);
}

// Keys that share a virtual key or a position are told apart by the 0xE0 prefix in the scan code's
// high byte: Return is 0x1C and keypad Enter 0xE01C, both with virtual key 13. A usage without a
// mapping, such as 300, gives zero for both codes.
TEST(Keymap, ScanCodesAndVirtualKeys) {
  struct Case {
    int usage;
    uint16_t scan;
    uint16_t vk;
  } const cases[] = {
      {SDL_SCANCODE_A, 0x1E, 'A'},      {SDL_SCANCODE_0, 0x0B, '0'},       {SDL_SCANCODE_RETURN, 0x1C, 13},
      {SDL_SCANCODE_KP_ENTER, 0xE01C, 13}, {SDL_SCANCODE_LEFT, 0xE04B, 37}, {SDL_SCANCODE_KP_4, 0x4B, 100},
      {SDL_SCANCODE_F12, 0x58, 123},    {SDL_SCANCODE_RALT, 0xE038, 18},  {SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0xE2},
      {300, 0, 0},
  };
  for (const Case& c : cases) {
    auto k = present::KeyCodesOfUsage(c.usage);
    EXPECT_EQ(k.scanCode, c.scan) << c.usage;
    EXPECT_EQ(k.virtualKey, c.vk) << c.usage;
  }
}

class SdlDummy : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL chooses its driver when video starts, so this must come before Open. The last argument
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    p_ = present::SdlPresenter::Open("Corvane test", 64, 48, &error);
    // A skip in SetUp also keeps the test body from running, so the tests can use p_ without a
    // null check.
    if (!p_) GTEST_SKIP() << "SDL cannot open a window: " << error;
  }
  std::unique_ptr<present::SdlPresenter> p_;
};

TEST_F(SdlDummy, CreatesAndResizesTheScreen) {
  EXPECT_EQ(p_->Screen().Width(), 64);
  p_->Screen().Fill({0, 0, 10, 10}, 0xFF0000);
  p_->Present();
  EXPECT_TRUE(p_->Screen().Dirty().empty());
  p_->ResizeScreen(100, 30);
  EXPECT_EQ(p_->Screen().Width(), 100);
  EXPECT_EQ(p_->Screen().Height(), 30);
  EXPECT_EQ(p_->Screen().Pixel(5, 5), 0xFF0000u);  // kept across the resize
}

TEST_F(SdlDummy, InjectedEventsArriveAsOurRecords) {
  // Events left over from opening the window would shift the indexes checked below.
  while (p_->NextEvent(0)) {
  }
  sdltest::PushKeyDown(SDL_SCANCODE_Z, 'y', KMOD_LSHIFT);  // a German layout: the Z key writes y
  sdltest::PushComposing("ka");
  sdltest::PushText("\xE3\x81\x8B");
  sdltest::PushText("x");
  sdltest::PushLeftButtonDown(7, 9, 2);
  sdltest::PushQuit();

  std::vector<Event> got;
  while (auto ev = p_->NextEvent(50)) got.push_back(*ev);
  // Six pushes give five records: the composing text yields none itself, but turns the text after
  // it into an ImeCommit. The "x" that follows is plain TextInput again.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].kind, Event::Kind::KeyDown);
  // The scan code follows the key's position, the virtual key the character that the layout
  // assigns to it.
  EXPECT_EQ(got[0].scanCode, 0x2C);
  EXPECT_EQ(got[0].virtualKey, 'Y');
  EXPECT_EQ(got[0].modifiers, present::kShift);
  EXPECT_EQ(got[1].kind, Event::Kind::ImeCommit);
  EXPECT_EQ(got[1].text, "\xE3\x81\x8B");
  EXPECT_EQ(got[2].kind, Event::Kind::TextInput);
  EXPECT_EQ(got[3].kind, Event::Kind::MouseDown);
  EXPECT_EQ(got[3].button, 1);
  EXPECT_EQ(got[3].clicks, 2);
  EXPECT_EQ(got[3].x, 7);
  EXPECT_EQ(got[4].kind, Event::Kind::Quit);
}

}  // namespace
