// The inside of DosMachine: machine state and the services, one file per
// group: the BIOS in this room (pc/bios_video.cpp, pc/bios_services.cpp,
// pc/machine_core.cpp for the run loop and interrupt dispatch), DOS in the
// room above (dos/program_loader.cpp, dos/dos_memory.cpp,
// dos/dos_services.cpp, dos/dos_file_services.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/cpu/cpu_engine.h"
#include "emulator/cpu/memory.h"
#include "emulator/pc/dos_file_space.h"
#include "emulator/pc/machine_types.h"
#include "host/keyboard.h"

namespace emulator {

// Layout of the emulated PC's memory.
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kBiosSegment = 0xF000;      // interrupt stubs at F000:n*8
constexpr uint16_t kStubStride = 8;
// F000:0800: INT 23h, the return address given to a program's Ctrl-C
// handler, so that the machine sees how the handler returned.
constexpr uint16_t kBreakReturnStub = 256 * kStubStride;
constexpr uint16_t kFirstBlockSegment = 0x0100;  // first memory control block
constexpr uint16_t kMemoryTop = 0xA000;          // 640 KB
constexpr int kJobFileTableSize = 20;
constexpr int kSystemFileCount = 64;
constexpr int kSerialPorts = 4;
constexpr int kMaxColumns = 80;  // the widest text row of the video modes
// The EGA modes' pixels, kept outside the emulated memory: up to 8 display
// pages (mode 0Dh), each 640x350 at most.
constexpr size_t kPlanarPageBytes = 640 * 350;
constexpr size_t kPlanarPages = 8;

// BIOS data area offsets (segment 0040h).
enum BiosData : uint16_t {
  kBdaEquipment = 0x10,
  kBdaMemorySize = 0x13,
  kBdaShiftFlags = 0x17,
  kBdaVideoMode = 0x49,
  kBdaColumns = 0x4A,
  kBdaPageSize = 0x4C,
  kBdaPageOffset = 0x4E,
  kBdaCursor = 0x50,       // 8 words: column, row per page
  kBdaCursorShape = 0x60,
  kBdaActivePage = 0x62,
  kBdaCrtcPort = 0x63,
  kBdaColourSelect = 0x66,  // the CGA colour-select register: background, intensity, palette
  kBdaTicks = 0x6C,
  kBdaMidnight = 0x70,
  kBdaRows = 0x84,
};

// One entry of the system file table, shared by the handles that refer to it.
struct OpenFile {
  enum class Kind { Closed, Console, Printer, Auxiliary, Null, Disk };
  Kind kind = Kind::Closed;
  int fd = -1;
  int access = 2;  // 0 read, 1 write, 2 both
  int references = 0;
};

// A running file search (functions 4Eh/4Fh); the DTA holds its number.
struct FileSearch {
  std::vector<DosEntry> entries;
  size_t next = 0;
};

// A parent waiting in EXEC for its child: its registers at the call.
struct ParentFrame {
  uint16_t psp = 0;
  uint16_t dtaSegment = 0, dtaOffset = 0;
  std::array<uint16_t, 14> registers{};
};

// The bytes a run may put on the host's disk (SetMaxDiskBytes): files of
// drive C: and the device output that goes to the host (a sink) share them.
struct DiskRoom {
  uint64_t limit = kDefaultMaxDiskBytes;  // 0: no limit
  uint64_t used = 0;                      // since the load
  // How many of `bytes` fit, counted as used.
  uint64_t Take(uint64_t bytes) {
    uint64_t room = limit == 0 ? bytes : limit - std::min(limit, used);
    uint64_t taken = std::min(bytes, room);
    used += taken;
    return taken;
  }
};

// What one device receives from the program (console transcript, printer,
// a serial port): handed to the sink as it comes when there is one, else kept
// for a look after the run, at most kKeptOutputBytes of it (the rest is
// dropped), so that no program can fill the host's memory. What goes to a
// sink counts against the disk room: once that is used up the device is
// full, and the rest is cut off (`cutShort`).
class OutputCapture {
 public:
  bool push_back(char c) { return Add(std::string_view(&c, 1)) == 1; }
  template <typename Iterator>
  size_t append(Iterator first, Iterator last) {
    std::string bytes(first, last);
    return Add(bytes);
  }
  // The bytes taken: all of them, unless the device is full.
  size_t Add(std::string_view bytes) {
    if (sink) {
      size_t taken = room ? static_cast<size_t>(room->Take(bytes.size())) : bytes.size();
      if (taken < bytes.size()) cutShort = true;
      if (taken > 0) sink(bytes.substr(0, taken));
      return taken;
    }
    kept.append(bytes.substr(0, kKeptOutputBytes - std::min(kKeptOutputBytes, kept.size())));
    return bytes.size();
  }
  void clear() {
    kept.clear();
    cutShort = false;
  }
  size_t size() const { return kept.size(); }
  bool empty() const { return kept.empty(); }

  std::string kept;
  OutputSink sink;
  DiskRoom* room = nullptr;
  bool cutShort = false;
};

// What DOS spends on one directory entry it reads (a 32-byte entry from the
// sector buffer, its 11 name bytes compared): the charge for each host entry
// a service looks at.
constexpr uint64_t kInstructionsPerDirectoryEntry = 100;

// A loopback serial port holds at most this many bytes sent and not read back.
constexpr size_t kLoopbackBytes = 4096;

struct SerialPort {
  std::deque<uint8_t> input;
  OutputCapture output;
  bool loopback = true;
  InputSource source;  // further input, read as the program takes it

  // True when a byte is there to be read (taken from the source if need be).
  bool HasInput() {
    if (!input.empty()) return true;
    for (size_t i = 0; source && i < kInputRefill; ++i) {
      int byte = source();
      if (byte < 0) {
        source = nullptr;
        break;
      }
      input.push_back(static_cast<uint8_t>(byte));
    }
    return !input.empty();
  }
};

// A DOS or BIOS program file larger than this cannot be loaded (it would not
// fit in memory); its size is checked before it is read.
constexpr uint64_t kMaxProgramFileBytes = kMemorySize;

// Reads a program file of the host (program_loader.cpp): a DOS error when it
// is missing, not a regular file or unreadable, or larger than
// kMaxProgramFileBytes (insufficient memory; nothing of it is read then).
uint16_t ReadProgramFile(const std::string& hostPath, std::vector<uint8_t>& image);

// Characters per text row, from the BIOS data area. A program can write any
// word there, so the count is kept to 1..80 (the widest mode this machine
// has): a row then stays inside its page and the graphics-mode character
// table, nothing divides by 0, and a scroll touches at most 25 x 80 cells.
inline int TextColumns(const Memory& memory) {
  return std::clamp<int>(memory.Word(kBiosDataSegment, kBdaColumns), 1, kMaxColumns);
}

class MachineCore final : public CpuHost {
 public:
  MachineCore();
  ~MachineCore() override;
  MachineCore(const MachineCore&) = delete;
  MachineCore& operator=(const MachineCore&) = delete;

  // --- CpuHost ---
  void Interrupt(uint8_t number, bool fault) override;
  uint8_t PortRead(uint16_t port) override;
  void PortWrite(uint16_t port, uint8_t value) override;

  // --- Run loop (machine_core.cpp) ---
  RunResult Run(uint64_t maxInstructions);
  void StopRun(StopReason reason, const std::string& message);
  // "INT 21h function 4Bh at 1234:0100" style location of the interrupt being serviced.
  std::string ServiceText(uint8_t number, int function) const;
  void Unsupported(uint8_t number, int function);
  // Enters the handler the vector table names for `number`, as the CPU would.
  void EnterVector(uint8_t number);
  bool VectorIsOurs(uint8_t number) const;
  void ServiceInterrupt(uint8_t number);
  void TimerTick();
  // Instructions executed, with the work of services charged as instructions.
  uint64_t Instructions() const { return cpu->InstructionCount() + chargedInstructions; }
  // A service that does the work of many instructions (scrolling, clearing
  // video memory) counts it as `instructions`: the virtual clock and the
  // instruction bound see it, and the CPU's slice ends when it is used up.
  void Charge(uint64_t instructions);
  // After a DOS service: the host directory entries it looked at, charged
  // as instructions, and the host-time limit looked at again (a search in a
  // folder of thousands of files is one instruction that takes milliseconds).
  void ChargeServiceWork();
  // True (with the run stopped) when the host-time limit of the run has passed.
  bool TimeLimitReached();

  // Replaces the CPU engine by a fresh one of `kind` (between runs).
  void SelectCpu(CpuKind kind);

  // --- Registers ---
  uint16_t Get(Register reg) const { return cpu->Get(reg); }
  void Set(Register reg, uint16_t value) { cpu->Set(reg, value); }
  uint8_t AH() const { return static_cast<uint8_t>(Get(Register::AX) >> 8); }
  uint8_t AL() const { return static_cast<uint8_t>(Get(Register::AX)); }
  uint8_t BH() const { return static_cast<uint8_t>(Get(Register::BX) >> 8); }
  uint8_t BL() const { return static_cast<uint8_t>(Get(Register::BX)); }
  uint8_t CH() const { return static_cast<uint8_t>(Get(Register::CX) >> 8); }
  uint8_t CL() const { return static_cast<uint8_t>(Get(Register::CX)); }
  uint8_t DH() const { return static_cast<uint8_t>(Get(Register::DX) >> 8); }
  uint8_t DL() const { return static_cast<uint8_t>(Get(Register::DX)); }
  void SetAL(uint8_t v) { Set(Register::AX, static_cast<uint16_t>((Get(Register::AX) & 0xFF00) | v)); }
  void SetAH(uint8_t v) { Set(Register::AX, static_cast<uint16_t>((Get(Register::AX) & 0x00FF) | v << 8)); }
  void SetFlag(uint16_t flag, bool on) {
    uint16_t flags = Get(Register::Flags);
    Set(Register::Flags, static_cast<uint16_t>(on ? flags | flag : flags & ~flag));
  }
  // DOS results: carry clear, or carry set with the error code in AX.
  void Succeed() { SetFlag(kCarryFlag, false); }
  void Fail(uint16_t error) {
    Set(Register::AX, error);
    SetFlag(kCarryFlag, true);
  }

  // --- Loading (program_loader.cpp) ---
  void ResetMachine();
  // Loads a program as a new process below `parentPsp` (0 for the first).
  // On success the registers are set to its entry; returns a DOS error.
  uint16_t LoadProcess(const std::vector<uint8_t>& image, const std::string& fullName,
                       const std::string& tail, uint16_t environmentSource, uint16_t parentPsp);
  std::string FullDosName(const std::string& dosName) const;

  // --- Memory blocks (dos_memory.cpp) ---
  // A block of `paragraphs` for `owner`: its segment, or 0 with the DOS
  // error and the largest free block.
  uint16_t AllocateBlock(uint16_t paragraphs, uint16_t owner, uint16_t& error, uint16_t& largest);
  uint16_t FreeBlock(uint16_t segment);
  uint16_t ResizeBlock(uint16_t segment, uint16_t paragraphs, uint16_t& largest);
  void FreeBlocksOf(uint16_t owner);
  uint16_t LargestFreeBlock();

  // --- DOS (dos_services.cpp, dos_file_services.cpp) ---
  void DosService();
  void Terminate(uint8_t code, uint8_t type);
  // A Ctrl-C read by a DOS input function: INT 23h, as DOS raises it.
  void ControlBreak();
  void BreakHandlerReturned();
  void ConsoleOut(uint8_t c);
  void ConsoleText(const std::string& text);
  // DOS keyboard input of one character; false when the run stopped.
  bool DosReadKey(uint8_t& character);
  bool BufferedInput(uint16_t segment, uint16_t offset);
  bool ReadConsoleLine(std::string& line, size_t maximum);
  void FileService(uint8_t function);
  void Exec();
  int HandleToFile(uint16_t handle) const;  // system file index or -1
  int ReleaseHandle(uint16_t handle);
  void CloseFilesOf(uint16_t psp);
  void CloseAllFiles();
  void FindService(bool first);
  // Counts `bytes` against the disk limit; false (nothing counted) when
  // they do not fit.
  bool TakeDiskRoom(uint64_t bytes);

  // --- BIOS (bios_video.cpp, bios_services.cpp) ---
  void VideoService();
  // Sets a mode; returns the words of video memory it cleared.
  uint32_t SetVideoMode(uint8_t mode);
  void Teletype(uint8_t c, uint8_t page, uint8_t color);
  void WriteCell(int page, int row, int column, uint8_t c, uint8_t attribute, bool withAttribute);
  uint16_t ReadCell(int page, int row, int column) const;
  void ScrollWindow(int page, int lines, uint8_t attribute, int top, int left, int bottom, int right, bool up);
  bool GraphicsMode() const;
  int Columns() const { return TextColumns(memory); }
  int ActivePage() const { return memory.Byte(kBiosDataSegment, kBdaActivePage); }
  uint8_t Mode() const { return memory.Byte(kBiosDataSegment, kBdaVideoMode); }
  void CursorOf(int page, int& row, int& column) const;
  void SetCursorOf(int page, int row, int column);
  // Pixels of display page `page` (only the EGA modes 0Dh and 10h have more
  // than one; the page number is taken modulo their count).
  void SetPixel(int page, int x, int y, uint8_t color);
  void ScrollCellPixels(int page, int row, int column, int source, uint8_t fill);
  int GetPixel(int page, int x, int y) const;
  void KeyboardService();
  void ClockService();
  void SerialService();
  void PrinterService();
  // Keys: waits for (WaitKey) or looks at (PeekKey) the next key word.
  // WaitKey returns -1 when input is exhausted (the run is then stopped).
  int WaitKey();
  // Takes the next keys of keySource when the script's keys have run out.
  void RefillScriptKeys();
  // The next key of the host's keyboard or input stream, -1 at its end.
  int HostKey();
  bool PeekKey(uint16_t& word);
  void NoteKeyPoll(bool gotKey);
  void NoteOutput() { pollStart_ = 0; }

  // --- Clock ---
  uint32_t CurrentTicks();  // updates the BIOS data area, handles midnight
  void DateNow(int& year, int& month, int& day, int& weekday);
  void SetDate();  // DOS 2Bh
  void SetTime();  // DOS 2Dh
  void RecordTone(bool bell);
  void LogTone(const ToneEvent& event);
  // The speaker moved by hand (port 61h bit 1 with the timer gate off): a
  // train of cycles becomes one tone, logged when it has ended.
  void NoteSpeakerData(uint8_t value);
  void FinishHandTone();
  double VirtualMilliseconds() const;

  // --- State ---
  Memory memory;
  CpuKind cpuKind = DefaultCpuKind();
  std::unique_ptr<CpuEngine> cpu;
  DosFileSpace files;

  // Settings.
  std::vector<uint16_t> keyScript;
  bool hostKeyboard = false;
  std::unique_ptr<host::Keyboard> keyboard;
  bool fixedDateTime = false;
  DateTime startDateTime;
  bool realtime = false;
  std::array<SerialPort, kSerialPorts> serialSettings;
  void (*refreshHook)(void*) = nullptr;
  void* refreshContext = nullptr;
  bool (*breakpointHook)(void*) = nullptr;  // sees every INT 3 first (a debugger)
  void* breakpointContext = nullptr;
  std::function<void(const ToneEvent&)> toneSink;
  InputSource keySource;  // script keys after keyScript, read as the program asks
  uint64_t maxSeconds = 0;                       // host time of one Run; 0: no limit

  // Program and run state.
  bool loaded = false;
  RunResult result;
  bool stopRequested = false;
  uint16_t mainPsp = 0;
  uint16_t currentPsp = 0;
  uint16_t dataSegment = 0;
  uint16_t dtaSegment = 0, dtaOffset = 0;
  uint16_t childReturn = 0;  // for function 4Dh
  std::vector<ParentFrame> parents;
  std::array<OpenFile, kSystemFileCount> fileTable;
  std::vector<FileSearch> searches;
  // Keys of the script not yet read: typed as the program asks for them, so
  // a flush of the type-ahead (function 0Ch) does not drop them.
  std::deque<uint16_t> scriptKeys;
  std::deque<uint16_t> keys;  // the type-ahead buffer: host keys seen by a key check
  int pendingScan = -1;      // second half of an extended key read through DOS
  std::string consoleLine;   // cooked console input not yet read (handle 0)
  OutputCapture transcript, printer;
  std::array<SerialPort, kSerialPorts> serial;
  std::vector<ToneEvent> tones;
  std::vector<emulator::PortWrite> portWrites;  // the first kKeptEvents only
  DiskRoom disk;  // disk files and device output to the host
  uint64_t chargedInstructions = 0;
  uint64_t sliceEnd = 0;          // instruction count at which the CPU's slice ends
  uint64_t runDeadline = 0;       // host microseconds; 0: none
  std::vector<uint16_t> graphicsText;   // characters written in graphics modes
  // The EGA's sixteen palette registers (INT 10h function 10h): each
  // attribute's colour of 64 (bits 0-2 blue, green, red; 3-5 their third).
  uint8_t paletteRegisters[16] = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  std::vector<uint8_t> planarPixels;    // pixels of modes 0Dh and 10h, every display page
  uint16_t toneDivisor = 0;
  bool divisorHighNext = false;
  bool speakerOn = false;
  struct HandTone {
    bool active = false;
    uint64_t firstRise = 0, lastRise = 0, lastFall = 0;  // instruction counts
    uint64_t rises = 0;
  } handTone;
  uint8_t lastPort61 = 0;
  uint32_t startTicks = 0;
  uint32_t dayOffset = 0;    // days passed since the start
  // What the program's setting of the time (DOS 2Dh) and date (2Bh) moved
  // the clock by, in ticks and in days.
  int64_t tickShift = 0;
  int64_t dayShift = 0;
  uint64_t hostStartMicros = 0;
  uint64_t nextTickAt = 0;
  bool hostCarriageReturn = false;  // the last host byte was a CR (a LF after it is dropped)
  uint64_t pollStart_ = 0;
  uint64_t lastRefreshMicros = 0;
  uint8_t serviceNumber = 0;  // interrupt being serviced, for messages
  // The INT 21h call a program's Ctrl-C handler interrupted: where it is,
  // and the stack pointer the handler must return with.
  uint16_t breakCallCs = 0, breakCallIp = 0, breakStackPointer = 0;
};

uint64_t HostMicroseconds();

}  // namespace emulator
