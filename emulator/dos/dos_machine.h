// DosMachine: an emulated DOS PC that runs 8086 COM and EXE programs.
//
// The machine is a real-mode 8086 (behind CpuEngine) with 640 KB of memory, a
// small DOS of our own (INT 20h/21h: console, files, memory blocks, EXEC),
// the PC BIOS services (INT 10h video, 16h keyboard, 1Ah clock, 14h serial,
// 17h printer), text video memory at B800:0000 (B000:0000 in mode 7), and the
// speaker and timer ports. Drive C: is one host directory; nothing outside it
// can be reached. Time is a virtual clock driven by the executed instructions,
// so a run is the same on every machine and every time.
//
// Typical use in a test:
//
//   emulator::DosMachine machine;
//   machine.SetRoot(dir);
//   machine.SetKeys("42\r");
//   ASSERT_TRUE(machine.LoadFile("PROG.COM", "ARGS", &error));
//   auto result = machine.Run(10'000'000);
//   EXPECT_EQ(result.reason, emulator::StopReason::Exited);
//   EXPECT_EQ(machine.ScreenText(), "...");
//   EXPECT_EQ(machine.DataWord(0x016A), 0);   // the program's ERROR cell
//
// A machine is cheap to construct (its memory is allocated once) and can load
// and run any number of programs one after the other; each Load starts from a
// freshly reset PC with the settings made so far.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/pc/machine_types.h"

namespace emulator {

class MachineCore;

class DosMachine {
 public:
  DosMachine();
  ~DosMachine();
  DosMachine(const DosMachine&) = delete;
  DosMachine& operator=(const DosMachine&) = delete;

  // --- Settings (kept across loads) ---

  // The host directory that is drive C: (default: the current directory).
  // False when it is not a directory.
  bool SetRoot(const std::string& directory);
  // Keys typed at the keyboard, in the key-script notation ("\r" Enter,
  // "{F1}", ...; see key_script.h). False (and no keys) on a malformed script.
  bool SetKeys(std::string_view script);
  // Keys as BIOS key words (scan code << 8 | character).
  void SetKeyWords(std::vector<uint16_t> words);
  // Reads keys from the host's standard input (a terminal in raw mode, or
  // the bytes of a pipe) instead of a script.
  void UseHostKeyboard(bool enable);
  // The clock's start; the default is the host's local time at Load.
  void SetDateTime(const DateTime& dateTime);
  void UseHostDateTime();
  // Ticks follow the host's clock instead of the executed instructions.
  void SetRealtime(bool enable);
  // The CPU engine (default: DefaultCpuKind()). A fresh engine starts at
  // once: load the program after choosing it.
  void SetCpu(CpuKind kind);
  CpuKind Cpu() const;
  // Bytes a program can receive on serial port `port` (0 = COM1 ... 3 = COM4),
  // and whether what it sends comes back (loopback, the default when no
  // input is given).
  void SetSerialInput(int port, std::string bytes);
  // Bytes the program receives on serial port `port`, read from `source` as
  // the program takes them (no loopback).
  void SetSerialInputSource(int port, InputSource source);
  void SetSerialLoopback(int port, bool loopback);
  // Key words typed after those of SetKeys/SetKeyWords, read from `source`
  // as the program asks for keys (a --keys-file of any length).
  void SetKeySource(InputSource source);
  // Output streamed to a sink as it comes instead of being kept: the console
  // transcript, the printer, serial port `port`, the speaker's tone events.
  // Transcript(), PrinterOutput(), SerialOutput() and Tones() stay empty then.
  void SetTranscriptSink(OutputSink sink);
  void SetPrinterSink(OutputSink sink);
  void SetSerialSink(int port, OutputSink sink);
  void SetToneSink(std::function<void(const ToneEvent&)> sink);
  // The bytes a program may write to files of drive C: from its load (0: no
  // limit). Every byte written counts, and so does the gap a write beyond
  // the end of a file fills, and kNewEntryDiskBytes for every file or
  // directory it creates; a write that would pass the limit is cut short as
  // on a full disk (carry clear, fewer bytes written than asked), a create
  // or MKDIR fails with access denied. The output handed to the sinks (the
  // transcript, printer and serial sinks, and TakeOutputRoom) counts too:
  // once the room is used up those devices are full (see CutShortOutputs).
  void SetMaxDiskBytes(uint64_t bytes);
  // Room for `bytes` of output the caller writes to the host itself (the
  // tone log): how many of them fit, counted against the disk limit.
  uint64_t TakeOutputRoom(uint64_t bytes);
  uint64_t MaxDiskBytes() const;
  // Host time one Run may take (0: no limit); a run that takes longer stops
  // with TimeLimit, also while it waits for a host key.
  void SetMaxSeconds(uint64_t seconds);

  // --- Loading ---

  // Loads a COM or EXE program (an EXE starts with "MZ") from a host file, or
  // from bytes under a DOS file name (for the environment and the PSP).
  // `arguments` is the command tail without its leading blank.
  bool LoadFile(const std::string& hostPath, const std::string& arguments, std::string* error);
  bool LoadImage(const std::vector<uint8_t>& image, const std::string& dosName,
                 const std::string& arguments, std::string* error);

  // --- Running ---

  // Runs until the program ends or `maxInstructions` more instructions have
  // been executed (0: no bound). A program can be run on after a Timeout.
  RunResult Run(uint64_t maxInstructions);
  // Called about every 20 ms of host time during a run (for a live screen),
  // and before the machine waits for a host key.
  void SetRefreshHook(void (*hook)(void* context), void* context);
  // Called for every INT 3 the program executes, with CS:IP past it and
  // before the interrupt is serviced; when the hook returns true the INT 3
  // is taken as done (the program's own INT 3 vector is not entered). A
  // debugger stops on the line breakpoints it places this way.
  void SetBreakpointHook(bool (*hook)(void* context), void* context);
  // Ends the current run from a hook (StopReason::DebuggerQuit).
  void QuitRun(const std::string& message);

  // --- Results ---

  const RunResult& LastResult() const;
  // The text screen: rows with trailing blanks removed, trailing empty rows
  // dropped, rows joined with '\n'; characters as code page 437 bytes.
  std::string ScreenText() const;
  int ScreenColumns() const;
  int ScreenRows() const { return 25; }
  uint8_t CharAt(int row, int column) const;
  uint8_t AttributeAt(int row, int column) const;
  int CursorRow() const;
  int CursorColumn() const;
  int VideoMode() const;
  // The CGA colour-select register (INT 10h function 0Bh sets it) and the
  // EGA's colour of an attribute (of 64; function 10h sets them).
  int ColourSelect() const;
  int PaletteRegister(int attribute) const;
  // Pixel colour in a graphics mode (as INT 10h function 0Dh reads it).
  int PixelAt(int x, int y) const;

  // Everything written through the console services (DOS output, BIOS
  // character output, input echo), in order. (At most kKeptOutputBytes of
  // each output are kept; see SetTranscriptSink.)
  const std::string& Transcript() const;
  const std::string& PrinterOutput() const;
  const std::string& SerialOutput(int port) const;
  const std::vector<ToneEvent>& Tones() const;
  // The devices whose output to a sink was cut short at the disk limit in
  // this load: "console", "printer", "COM1" ... "COM4".
  std::vector<std::string> CutShortOutputs() const;
  // The first kKeptEvents port writes of the run.
  const std::vector<PortWrite>& PortWrites() const;

  // Memory: linear address, or segment:offset.
  uint8_t ReadByte(uint16_t segment, uint16_t offset) const;
  uint16_t ReadWord(uint16_t segment, uint16_t offset) const;
  std::vector<uint8_t> ReadBytes(uint16_t segment, uint16_t offset, size_t count) const;
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);
  // The program's PSP segment and its data segment (DS at its exit call, or
  // at the stop; for a COM program both are the PSP).
  uint16_t ProgramSegment() const;
  uint16_t DataSegment() const;
  // A word of the program's data segment, such as the ERROR cell at 016Ah.
  uint16_t DataWord(uint16_t offset) const;
  uint16_t Register16(std::string_view name) const;  // "AX", "CS", ...
  // Instructions executed since the last load (REP iterations count one each).
  uint64_t InstructionCount() const;
  // Virtual time since the last load, in milliseconds.
  double VirtualMilliseconds() const;

 private:
  std::unique_ptr<MachineCore> core_;
};

}  // namespace emulator
