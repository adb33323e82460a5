// The file-error box: the text engine reports a failed open, read or write
// (codes 1 cannot open, 3 read error, 4 write error, 5 too large or out of
// memory) with the file's name. The box goes to a replaceable sink: the
// program shows a message box, tests record what a user would have seen.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace dusmora {

class FileErrorSink {
 public:
  virtual ~FileErrorSink() = default;
  virtual void FileError(int code, const std::string& name, const std::string& caption,
                         const std::string& text) = 0;
  // Any other error box; the default shows it with MessageBox.
  virtual void Message(int code, const std::string& caption, const std::string& text, HWND owner);
};

// Shows the box with MessageBox.
class MessageBoxSink : public FileErrorSink {
 public:
  void FileError(int code, const std::string& name, const std::string& caption,
                 const std::string& text) override;
};

// Keeps every box shown while it lives, and puts the previous sink back.
class RecordingFileErrors : public FileErrorSink {
 public:
  struct Shown {
    int code = 0;
    std::string name{};
    std::string caption{};
    std::string text{};
  };
  RecordingFileErrors();
  ~RecordingFileErrors() override;
  RecordingFileErrors(const RecordingFileErrors&) = delete;
  RecordingFileErrors& operator=(const RecordingFileErrors&) = delete;

  void FileError(int code, const std::string& name, const std::string& caption,
                 const std::string& text) override;
  void Message(int code, const std::string& caption, const std::string& text, HWND owner) override;
  std::vector<Shown> shown{};
  struct Said {
    int code = 0;
    std::string caption{};
    std::string text{};
    HWND owner = 0;
  };
  std::vector<Said> said{};  // the other boxes

 private:
  FileErrorSink* p_Previous = nullptr;
};

// The caption and text of the box in the interface language of the base.
std::string FileErrorCaption(int uiBase);
std::string FileErrorText(int code, const std::string& name, int uiBase);

// Codes of the other boxes: 408 an expression that does not compile (the
// text is the expression); the record codes carry a finished text.
inline constexpr int kBadExpression = 408;
inline constexpr int kRecordNotice = 420;
std::string MessageCaption(int code, int uiBase);
std::string MessageText(int code, const std::string& text, int uiBase);

}  // namespace dusmora

class ct_ErrorBox {
 public:
  // Shows the file-error box for the code; flags is 0 for the text engine.
  void FileError(int code, const char* oemName, int flags);
  // Shows the error box of the code with the text, owned by the window
  // (0: none).
  void Message(int code, const char* text, HWND owner);
  // null puts the message-box sink back. Returns the previous sink.
  dusmora::FileErrorSink* SetSink(dusmora::FileErrorSink* sink);
  dusmora::FileErrorSink* GetSink() const { return p_Sink; }

 private:
  dusmora::FileErrorSink* p_Sink = nullptr;  // null: the message box
};

ct_ErrorBox& GetErrorBox();
