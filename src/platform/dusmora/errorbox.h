// The file-error box: the text engine reports a failed open, read or write
// (codes 1 cannot open, 3 read error, 4 write error, 5 too large or out of
// memory) with the file's name. The box goes to a replaceable sink: the
// program shows a message box, tests record what a user would have seen.
#pragma once

#include <string>
#include <vector>

namespace dusmora {

class FileErrorSink {
 public:
  virtual ~FileErrorSink() = default;
  virtual void FileError(int code, const std::string& name, const std::string& caption,
                         const std::string& text) = 0;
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
  std::vector<Shown> shown{};

 private:
  FileErrorSink* p_Previous = nullptr;
};

// The caption and text of the box in the interface language of the base.
std::string FileErrorCaption(int uiBase);
std::string FileErrorText(int code, const std::string& name, int uiBase);

}  // namespace dusmora

class ct_ErrorBox {
 public:
  // Shows the file-error box for the code; flags is 0 for the text engine.
  void FileError(int code, const char* oemName, int flags);
  // null puts the message-box sink back. Returns the previous sink.
  dusmora::FileErrorSink* SetSink(dusmora::FileErrorSink* sink);
  dusmora::FileErrorSink* GetSink() const { return p_Sink; }

 private:
  dusmora::FileErrorSink* p_Sink = nullptr;  // null: the message box
};

ct_ErrorBox& GetErrorBox();
