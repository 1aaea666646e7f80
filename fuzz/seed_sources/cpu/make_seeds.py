#!/usr/bin/env python3
"""Writes the hand-made seeds of the cpu fuzz target into fuzz/seeds/cpu/.

Each seed is a register state (AX BX CX DX SI DI BP SP IP FLAGS CS DS ES SS),
a mode byte (1: a block of up to 16 instructions, 0: one instruction) and the
instruction bytes. Run from the repository: fuzz/seed_sources/cpu/make_seeds.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "seeds", "cpu")

BASE = dict(AX=0x1234, BX=0x0010, CX=0x0005, DX=0x8001, SI=0x0100, DI=0x0200, BP=0x0300,
            SP=0xFFF0, IP=0x0100, FLAGS=0x0002, CS=0x1000, DS=0x2000, ES=0x3000, SS=0x4000)
ORDER = ["AX", "BX", "CX", "DX", "SI", "DI", "BP", "SP", "IP", "FLAGS", "CS", "DS", "ES", "SS"]

SEEDS = {
    # ALU rows with memory operands and immediates, then flags into AH.
    "alu_block": (1, {}, "00 D8 11 07 81 C3 FF 7F 2A 47 05 19 C8 83 E9 80 3D 00 80 9F"),
    "adc_sbb_carry": (1, {"FLAGS": 0x0003}, "10 C4 18 E7 15 FF FF 1D 01 00 F5 12 E0"),
    "inc_dec_neg": (1, {"AX": 0x7FFF}, "40 48 FE C4 FE CC F6 D8 F7 D9 F6 D4"),
    "logic_test": (1, {}, "20 D8 08 F9 30 E4 84 C1 A9 55 AA 24 0F 0C F0 34 FF"),
    "shifts_by_one": (1, {"AX": 0x8001}, "D0 E0 D1 E8 D0 F8 D1 C0 D0 C8 D1 D0 D0 D8"),
    "shifts_by_cl": (1, {"CX": 0x0011}, "D3 E0 D2 E8 D3 F8 D3 C0 D2 C8 D3 D0 D2 D8"),
    "decimal_adjust": (1, {"AX": 0x0A9B}, "27 2F 37 3F D4 0A D5 0A 04 66 27 2C 07 2F"),
    "multiply_divide": (1, {"AX": 0x00FF, "BX": 0x0003}, "F6 E3 F7 EB F6 F3 F7 FB F6 E8"),
    "string_rep": (1, {"CX": 0x0004, "FLAGS": 0x0002}, "F3 A4 F3 A5 F3 A6 F2 AE AC AD AA AB"),
    "stack_calls": (1, {}, "50 53 9C 58 5B E8 00 00 5E C3"),
    "jumps_loops": (1, {"CX": 0x0003}, "E2 FE 74 02 75 00 E3 00 EB 00 7C 00 7F 00"),
    "segment_moves": (1, {}, "8C D8 8E C0 C4 1E 10 00 C5 36 20 00 8D 40 05 D7"),
    "xchg_mov": (1, {}, "86 C4 87 D9 93 88 47 02 8B 4F 02 C6 07 11 C7 47 04 22 33 A0 10 00 A3 12 00"),
    "interrupt_and_iret": (0, {}, "CD 21"),
    "ports": (1, {"DX": 0x0061}, "E4 61 E6 43 EC EE ED EF"),
    "cbw_cwd_lahf_sahf": (1, {"AX": 0x0080}, "98 99 9F 9E F8 F9 FC FD FA FB"),
    "illegal_opcode": (0, {}, "0F 01"),
    "segment_override_string": (1, {"CX": 0x0002}, "26 F3 A4 2E AC 36 8B 07"),
    # Code that writes over code (DS and ES are the code segment): a loop
    # adding 1 to the immediate of an instruction it runs, a REP STOSB over
    # its own bytes, a REP MOVSB of pattern bytes over the code after it.
    "patch_own_immediate": (1, {"DS": 0x1000, "CX": 0x0003}, "80 06 07 01 01 90 B0 00 49 75 F5"),
    "rep_stos_over_itself": (1, {"ES": 0x1000, "DI": 0x0100, "CX": 0x0004, "AX": 0x0090}, "F3 AA 40 40 40 40"),
    "rep_movs_over_code_ahead": (1, {"ES": 0x1000, "DI": 0x0103, "CX": 0x0003}, "F3 A4 90 90 90 90 90 90"),
    # Flags set by one instruction and read by a later one in the same
    # block: INC and DEC keep CF, logic keeps AF, jumps, ADC, SBB, DAA and
    # PUSHF read them.
    "flag_chains": (1, {"AX": 0x7FFF, "BX": 0x8000}, "39 D8 41 72 00 05 01 00 21 D2 37 11 C8 48 19 D9 27 9C 9F"),
    "flags_across_jumps": (1, {"CX": 0x0002}, "3D 00 80 EB 00 40 74 00 73 00 49 75 F6 7C 00 9C 58"),
    # Fifteen SS prefixes before AAM: our core stops there, libx86emu runs it
    # (found by the fuzzer).
    "fifteen_prefixes": (0, {}, "36 36 36 36 36 36 36 36 36 36 36 36 36 36 36 D4 00"),
}


def state_bytes(overrides):
    values = dict(BASE)
    values.update(overrides)
    return b"".join(struct.pack("<H", values[name]) for name in ORDER)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (mode, overrides, code) in SEEDS.items():
        data = state_bytes(overrides) + bytes([mode]) + bytes.fromhex(code)
        with open(os.path.join(OUT, name + ".bin"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
