// The printer: a raw byte channel. A listing is one print job, from its
// control codes to its form feed; the job goes to the system's print spooler
// as a raw job or, where no spooler is installed, onto the end of the file
// "LPT1.PRN" in the current directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Printer {
 public:
  virtual ~Printer() = default;
  // Queues bytes for the printer, exactly as given.
  virtual void write(std::string_view bytes) = 0;
  // Pushes out what is queued, as far as the device allows before the job
  // ends (a spooler prints nothing before it has the whole job).
  virtual void flush() = 0;
  // Ends the print job: everything written since the last job is printed.
  // A printer that refuses it is a run-time error.
  virtual void end_job() = 0;

  // A line as printers want it: the text, carriage return and line feed.
  void write_line(std::string_view text = {}) {
    write(text);
    write("\r\n");
  }
};

// Where the system's printed bytes go.
struct PrinterChannel {
  // The spooler command that takes a raw job on its standard input, such as
  // {"lp", "-o", "raw"}; empty when there is none.
  std::vector<std::string> spooler;
  // Where the bytes are appended when there is no spooler.
  std::string file_name = "LPT1.PRN";
};

// "lp -o raw" when lp is on the PATH, else "lpr -l" when lpr is, else the
// file "LPT1.PRN".
PrinterChannel find_printer_channel();

class SystemPrinter : public Printer {
 public:
  // The channel of find_printer_channel(), looked for when the first bytes
  // are handed on: most runs print nothing, and the look along the PATH
  // would cost each of them.
  SystemPrinter() = default;
  explicit SystemPrinter(PrinterChannel channel) : channel_(std::move(channel)) {}
  // A job the program did not end (it stopped half-way) is still handed on,
  // as the bytes would have reached a printer on a port; a failure can no
  // longer be reported then.
  ~SystemPrinter() override;

  void write(std::string_view bytes) override { pending_ += bytes; }
  // To the file: appended now. To a spooler: kept for the job.
  void flush() override;
  // Runs the spooler with the job on its standard input, its own output
  // discarded. Error 160 (device write fault) when it cannot be started or
  // ends with a failure status; a file that cannot be appended to gives the
  // error of the file operation.
  void end_job() override;

 private:
  const PrinterChannel& channel();
  void append_to_file();
  void submit_job();

  std::optional<PrinterChannel> channel_;
  std::string pending_;  // written and not yet handed on
};

// A printer that keeps what it is sent: for tests.
class CapturePrinter : public Printer {
 public:
  void write(std::string_view data) override { bytes += data; }
  void flush() override {
    ++flushes;
    flushed_bytes = bytes.size();
  }
  void end_job() override {
    ++jobs;
    flushed_bytes = bytes.size();
  }

  std::string bytes;
  int flushes = 0;
  int jobs = 0;
  std::size_t flushed_bytes = 0;  // bytes pushed out by the last flush or job end
};

}  // namespace platform
