// DosMachine: the public face of MachineCore.
#include "emulator/dos/dos_machine.h"

#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "emulator/pc/key_script.h"
#include "emulator/pc/machine_core.h"

namespace emulator {

// Forwards the public calls to one MachineCore, which holds the settings, the devices, the memory
// and the loaded program. Setters store values in that core; LoadFile reads a host file and hands
// its bytes to LoadImage, which resets the machine before it builds the process. Run then executes
// the program, and the getters read the screen, memory, registers and captured output straight
// from the core. Choose the CPU before loading, because SetCpu drops the loaded state.
DosMachine::DosMachine() : core_(std::make_unique<MachineCore>()) {}
DosMachine::~DosMachine() = default;

bool DosMachine::SetRoot(const std::string& directory) { return core_->files.SetRoot(directory); }

bool DosMachine::SetKeys(std::string_view script) {
  std::vector<uint16_t> words;
  bool ok = ParseKeyScript(script, words, nullptr);
  // Assigned whether or not parsing succeeded, so keys from an earlier call never survive a failed
  // one.
  core_->keyScript = words;
  return ok;
}

void DosMachine::SetKeyWords(std::vector<uint16_t> words) { core_->keyScript = std::move(words); }
void DosMachine::UseHostKeyboard(bool enable) { core_->hostKeyboard = enable; }

void DosMachine::SetDateTime(const DateTime& dateTime) {
  core_->fixedDateTime = true;
  core_->startDateTime = dateTime;
}

// Clears only the flag; the date stored by SetDateTime stays in the core unused until that setter
// turns the flag on again.
void DosMachine::UseHostDateTime() { core_->fixedDateTime = false; }
void DosMachine::SetRealtime(bool enable) { core_->realtime = enable; }

void DosMachine::SetCpu(CpuKind kind) {
  core_->SelectCpu(kind);
  // The chosen engine does not hold the program set up by an earlier load, so a new load has to
  // come before the next run.
  core_->loaded = false;
}

CpuKind DosMachine::Cpu() const { return core_->cpuKind; }

void DosMachine::SetSerialInput(int port, std::string bytes) {
  // A port outside 0 to kSerialPorts - 1 is ignored silently; the check must come before the cast,
  // which would turn -1 into a huge index.
  if (port < 0 || port >= kSerialPorts) return;
  SerialPort& line = core_->serialSettings[static_cast<size_t>(port)];
  line.input.assign(bytes.begin(), bytes.end());
  // Given input replaces the echo of sent bytes. To have both, call SetSerialLoopback after this
  // method, since an earlier call is overwritten here.
  line.loopback = false;
}

void DosMachine::SetSerialLoopback(int port, bool loopback) {
  if (port < 0 || port >= kSerialPorts) return;
  core_->serialSettings[static_cast<size_t>(port)].loopback = loopback;
}

void DosMachine::SetTranscriptSink(OutputSink sink) { core_->transcript.sink = std::move(sink); }
void DosMachine::SetPrinterSink(OutputSink sink) { core_->printer.sink = std::move(sink); }

void DosMachine::SetSerialSink(int port, OutputSink sink) {
  if (port < 0 || port >= kSerialPorts) return;
  // The sink goes to the stored settings and to the live port, so it also takes effect on a
  // machine that is already loaded. This first assignment must copy, because the second one moves
  // the sink away.
  core_->serialSettings[static_cast<size_t>(port)].output.sink = sink;
  core_->serial[static_cast<size_t>(port)].output.sink = std::move(sink);
}

void DosMachine::SetToneSink(std::function<void(const ToneEvent&)> sink) { core_->toneSink = std::move(sink); }
void DosMachine::SetMaxDiskBytes(uint64_t bytes) { core_->disk.limit = bytes; }
uint64_t DosMachine::TakeOutputRoom(uint64_t bytes) { return core_->disk.Take(bytes); }
uint64_t DosMachine::MaxDiskBytes() const { return core_->disk.limit; }

// Reads the live serial ports rather than their settings. Port indexes start at 0 and the names at
// 1, so index 2 is reported as COM3.
std::vector<std::string> DosMachine::CutShortOutputs() const {
  std::vector<std::string> devices;
  if (core_->transcript.cutShort) devices.push_back("console");
  if (core_->printer.cutShort) devices.push_back("printer");
  for (int port = 0; port < kSerialPorts; ++port)
    if (core_->serial[static_cast<size_t>(port)].output.cutShort) devices.push_back("COM" + std::to_string(port + 1));
  return devices;
}

void DosMachine::SetKeySource(InputSource source) { core_->keySource = std::move(source); }

void DosMachine::SetSerialInputSource(int port, InputSource source) {
  if (port < 0 || port >= kSerialPorts) return;
  SerialPort& line = core_->serialSettings[static_cast<size_t>(port)];
  // Fixed bytes from an earlier SetSerialInput are dropped, so they are not mixed with what the
  // source delivers.
  line.input.clear();
  line.source = std::move(source);
  line.loopback = false;
}
void DosMachine::SetMaxSeconds(uint64_t seconds) { core_->maxSeconds = seconds; }

bool DosMachine::LoadFile(const std::string& hostPath, const std::string& arguments, std::string* error) {
  std::vector<uint8_t> image;
  uint16_t status = ReadProgramFile(hostPath, image);
  if (status != kErrorNone) {
    if (error) {
      // A directory, FIFO or device in the program's place is no program.
      std::error_code failure;
      // The error_code overloads report a failure through the argument instead of throwing, so a
      // path that cannot be examined ends up as "cannot open".
      bool other = std::filesystem::exists(hostPath, failure) && !std::filesystem::is_regular_file(hostPath, failure);
      *error = status == kErrorInsufficientMemory ? "program too large for memory"
               : other                            ? "not a program file"
                                                  : "cannot open " + hostPath;
    }
    // A failed read returns before LoadImage could reset anything, so the flag is cleared here to
    // keep the previous program from counting as loaded.
    core_->loaded = false;
    return false;
  }
  // Only the part after the last slash becomes the DOS name: "games/PROG.COM" gives "PROG.COM",
  // and a path without a slash is used whole.
  size_t slash = hostPath.rfind('/');
  std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  return LoadImage(image, name, arguments, error);
}

bool DosMachine::LoadImage(const std::vector<uint8_t>& image, const std::string& dosName,
                           const std::string& arguments, std::string* error) {
  MachineCore& core = *core_;
  // The reset comes before the image is checked, so a failed load also discards the previous
  // program's state.
  core.ResetMachine();
  core.loaded = false;
  std::string name = DosFileSpace::NormalizeName(dosName, false);
  if (name.empty()) name = "PROGRAM.COM";
  // Adds the leading blank that callers leave out: "ARGS" becomes " ARGS", while empty arguments
  // give an empty tail without a blank.
  std::string tail = arguments.empty() ? "" : " " + arguments;
  uint16_t status = core.LoadProcess(image, core.FullDosName(name), tail, 0, 0);
  if (status != kErrorNone) {
    if (error) {
      *error = status == kErrorInsufficientMemory ? "program too large for memory"
               : status == kErrorInvalidFormat    ? "invalid EXE header"
                                                  : "cannot load (DOS error " + std::to_string(status) + ")";
    }
    return false;
  }
  // Kept apart from currentPsp so that ProgramSegment has its own record of the program loaded
  // here.
  core.mainPsp = core.currentPsp;
  // Gives DataSegment and DataWord a usable segment before the program has run.
  core.dataSegment = core.Get(Register::DS);
  core.loaded = true;
  return true;
}

// A hand-toggled tone still sounding when the run ends is logged up to its
// last cycle, also when the tones go to a sink.
RunResult DosMachine::Run(uint64_t maxInstructions) {
  RunResult result = core_->Run(maxInstructions);
  core_->FinishHandTone();
  return result;
}

// The context pointer is stored as it is and not owned, so it must stay valid for as long as the
// hook can be called.
void DosMachine::SetRefreshHook(void (*hook)(void*), void* context) {
  core_->refreshHook = hook;
  core_->refreshContext = context;
}

void DosMachine::SetBreakpointHook(bool (*hook)(void*), void* context) {
  core_->breakpointHook = hook;
  core_->breakpointContext = context;
}

void DosMachine::QuitRun(const std::string& message) { core_->StopRun(StopReason::DebuggerQuit, message); }

const RunResult& DosMachine::LastResult() const { return core_->result; }

int DosMachine::ScreenColumns() const { return core_->Columns(); }

uint8_t DosMachine::CharAt(int row, int column) const {
  // A cell is a word with the character in the low byte and the attribute in the high byte: 0x1F41
  // gives character 0x41 here and attribute 0x1F in AttributeAt.
  return static_cast<uint8_t>(core_->ReadCell(core_->ActivePage(), row, column));
}

uint8_t DosMachine::AttributeAt(int row, int column) const {
  return static_cast<uint8_t>(core_->ReadCell(core_->ActivePage(), row, column) >> 8);
}

std::string DosMachine::ScreenText() const {
  std::vector<std::string> rows;
  for (int row = 0; row < ScreenRows(); ++row) {
    std::string line;
    for (int column = 0; column < ScreenColumns(); ++column) {
      uint8_t c = CharAt(row, column);
      // A zero byte becomes a blank, so cells never written count as trailing space and no NUL
      // gets into the text.
      line.push_back(static_cast<char>(c == 0 ? ' ' : c));
    }
    // For an all-blank row the search returns npos, and adding 1 wraps to 0, so the whole row is
    // erased. "AB  " finds index 1 and is cut from index 2.
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  // The separator goes before each row but the first, so the text has no final newline; empty rows
  // between filled ones remain, as in "A\n\nB".
  for (size_t i = 0; i < rows.size(); ++i) text += (i ? "\n" : "") + rows[i];
  return text;
}

int DosMachine::CursorRow() const {
  int row = 0, column = 0;
  core_->CursorOf(core_->ActivePage(), row, column);
  return row;
}

int DosMachine::CursorColumn() const {
  int row = 0, column = 0;
  core_->CursorOf(core_->ActivePage(), row, column);
  return column;
}

int DosMachine::VideoMode() const { return core_->Mode(); }
// The mask keeps the index within 0 to 15, so attribute 17 reads register 1.
int DosMachine::PaletteRegister(int attribute) const { return core_->paletteRegisters[attribute & 15]; }
int DosMachine::ColourSelect() const { return core_->memory.Byte(kBiosDataSegment, kBdaColourSelect); }
int DosMachine::PixelAt(int x, int y) const { return core_->GetPixel(core_->ActivePage(), x, y); }
const std::string& DosMachine::Transcript() const { return core_->transcript.kept; }
const std::string& DosMachine::PrinterOutput() const { return core_->printer.kept; }

const std::string& DosMachine::SerialOutput(int port) const {
  // Static, so the reference returned for an invalid port stays valid after the call.
  static const std::string kNone;
  if (port < 0 || port >= kSerialPorts) return kNone;
  return core_->serial[static_cast<size_t>(port)].output.kept;
}

// A hand-toggled tone still sounding is logged up to its last cycle.
const std::vector<ToneEvent>& DosMachine::Tones() const {
  // Changes the core even though the method is const, since constness does not pass through the
  // unique_ptr.
  core_->FinishHandTone();
  return core_->tones;
}
const std::vector<PortWrite>& DosMachine::PortWrites() const { return core_->portWrites; }

uint8_t DosMachine::ReadByte(uint16_t segment, uint16_t offset) const { return core_->memory.Byte(segment, offset); }
uint16_t DosMachine::ReadWord(uint16_t segment, uint16_t offset) const { return core_->memory.Word(segment, offset); }

std::vector<uint8_t> DosMachine::ReadBytes(uint16_t segment, uint16_t offset, size_t count) const {
  return core_->memory.ReadBlock(segment, offset, count);
}

void DosMachine::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  core_->memory.SetByte(segment, offset, value);
}

uint16_t DosMachine::ProgramSegment() const { return core_->mainPsp; }
uint16_t DosMachine::DataSegment() const { return core_->dataSegment; }
uint16_t DosMachine::DataWord(uint16_t offset) const { return ReadWord(DataSegment(), offset); }

// Names must match exactly, in upper case. An unknown name such as "ax" or "AL" yields 0, which
// looks the same as a register that holds 0.
uint16_t DosMachine::Register16(std::string_view name) const {
  struct Named {
    const char* name;
    Register reg;
  };
  static const Named kNames[] = {
      {"AX", Register::AX}, {"BX", Register::BX}, {"CX", Register::CX}, {"DX", Register::DX},
      {"SI", Register::SI}, {"DI", Register::DI}, {"BP", Register::BP}, {"SP", Register::SP},
      {"IP", Register::IP}, {"FLAGS", Register::Flags}, {"CS", Register::CS}, {"DS", Register::DS},
      {"ES", Register::ES}, {"SS", Register::SS}};
  for (const Named& entry : kNames)
    if (name == entry.name) return core_->Get(entry.reg);
  return 0;
}

uint64_t DosMachine::InstructionCount() const { return core_->Instructions(); }

double DosMachine::VirtualMilliseconds() const { return core_->VirtualMilliseconds(); }

}  // namespace emulator
