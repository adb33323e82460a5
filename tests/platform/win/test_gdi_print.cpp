// The printer device: a print job written as PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/gdi.h"

namespace {

bool HavePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The words of a text separated by single blanks.
std::string Words(const std::string& text) {
  std::istringstream in(text);
  std::string w, out;
  while (in >> w) out += (out.empty() ? "" : " ") + w;
  return out;
}

class GdiPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    // One file per test: tests may run side by side.
    path_ = ::testing::TempDir() + "gdi_print_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
    std::remove(path_.c_str());
    dc_ = CreateDC("PDF", "Printer", path_.c_str(), nullptr);
    ASSERT_NE(dc_, 0);
    // Printer fonts take the point size through the printer's resolution.
    font_ = CreateFont(-MulDiv(12, GetDeviceCaps(dc_, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0,
                       0, 0, 0, "DejaVu Sans");
    SelectObject(dc_, font_);
  }
  void TearDown() override {
    DeleteDC(dc_);
    DeleteObject(font_);
    std::remove(path_.c_str());
  }
  // Prints words one after another with the advancing pen; returns where it ends.
  int PrintWords(int x, int y, std::initializer_list<const char*> words) {
    SetTextAlign(dc_, TA_BASELINE | TA_UPDATECP);
    MoveTo(dc_, x, y);
    for (const char* w : words) {
      const int n = static_cast<int>(std::string(w).size());
      x += LOWORD(GetTextExtent(dc_, w, n));
      TextOut(dc_, 0, 0, w, n);
      EXPECT_EQ(LOWORD(GetCurrentPosition(dc_)), x) << w;  // the extent is the advance
    }
    return x;
  }
  std::string path_;
  HDC dc_ = 0;
  HFONT font_ = 0;
};

TEST_F(GdiPrint, DeviceCapsDescribeThePage) {
  EXPECT_EQ(GetDeviceCaps(dc_, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc_, HORZRES), 2480);
  EXPECT_EQ(GetDeviceCaps(dc_, VERTRES), 3508);
  EXPECT_EQ(GetDeviceCaps(dc_, LOGPIXELSY), 300);
  EXPECT_EQ(GetDeviceCaps(dc_, HORZSIZE), 209);
  TEXTMETRIC tm;
  GetTextMetrics(dc_, &tm);
  EXPECT_GE(tm.tmHeight, 50);  // 12 points at 300 dots per inch
  EXPECT_LE(tm.tmHeight, 62);
}

TEST_F(GdiPrint, TwoPagesReadBack) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  // The last page ended by its own NEWFRAME, or left to ENDDOC: two pages either way.
  for (const bool lastFrame : {true, false}) {
    SCOPED_TRACE(lastFrame ? "last page ended by NEWFRAME" : "last page ended by ENDDOC");
    ASSERT_EQ(Escape(dc_, STARTDOC, 7, "Corvane", nullptr), 1);
    PrintWords(300, 400, {"Erste", " ", "Seite", " ", "des", " ", "Auftrags"});
    SetTextAlign(dc_, TA_RIGHT | TA_TOP);
    TextOut(dc_, GetDeviceCaps(dc_, HORZRES), 0, "1", 1);
    ASSERT_EQ(Escape(dc_, NEWFRAME, 0, nullptr, nullptr), 1);
    PrintWords(300, 400, {"Zweite", " ", "Seite"});
    SetTextAlign(dc_, TA_RIGHT | TA_TOP);
    TextOut(dc_, GetDeviceCaps(dc_, HORZRES), 0, "2", 1);
    if (lastFrame) {
      ASSERT_EQ(Escape(dc_, NEWFRAME, 0, nullptr, nullptr), 1);
    }
    ASSERT_EQ(Escape(dc_, ENDDOC, 0, nullptr, nullptr), 1);

    const std::string txt = path_ + ".txt";
    ASSERT_EQ(std::system(("pdftotext '" + path_ + "' '" + txt + "'").c_str()), 0);
    const std::string text = ReadAll(txt);
    std::remove(txt.c_str());
    const size_t feed = text.find('\f');
    ASSERT_NE(feed, std::string::npos);
    const std::string page1 = Words(text.substr(0, feed)), page2 = Words(text.substr(feed + 1));
    EXPECT_NE(page1.find("Erste Seite des Auftrags"), std::string::npos) << page1;
    EXPECT_NE(page1.find("1"), std::string::npos) << page1;
    EXPECT_EQ(page1.find("Zweite"), std::string::npos) << page1;
    EXPECT_NE(page2.find("Zweite Seite"), std::string::npos) << page2;
    EXPECT_NE(page2.find("2"), std::string::npos) << page2;
    EXPECT_EQ(text.find('\f', feed + 1), text.size() - 1);  // two pages, no third
  }
}

TEST_F(GdiPrint, AbortedJobLeavesNoFileAndCallsOutsideAJobFail) {
  EXPECT_EQ(EndPage(dc_), SP_ERROR);
  EXPECT_EQ(EndDoc(dc_), SP_ERROR);
  DOCINFO info;
  info.lpszDocName = "Corvane";
  ASSERT_EQ(StartDoc(dc_, &info), 1);
  EXPECT_EQ(StartDoc(dc_, &info), SP_ERROR);  // one job at a time
  PrintWords(100, 100, {"verworfen"});
  EXPECT_EQ(Escape(dc_, ABORTDOC, 0, nullptr, nullptr), 1);
  EXPECT_FALSE(std::ifstream(path_).good());
  EXPECT_EQ(AbortDoc(dc_), SP_ERROR);
  // A printer without an output file cannot start.
  HDC none = CreateDC("PDF", "Printer", nullptr, nullptr);
  EXPECT_EQ(StartDoc(none, &info), SP_ERROR);
  DeleteDC(none);
}

}  // namespace
