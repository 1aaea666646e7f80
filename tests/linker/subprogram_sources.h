// A main program and two SUB modules, shared by the linked-program tests
// of both machines (compile them with E and DEC).
#pragma once

namespace tavoc::testing {

// A main program and two SUB modules: INT, LONG, decimal and string
// arguments go in and come back; constants are passed through cells of
// their own, so the program's constants stay as they were; a parameter left
// off ENDSUB leaves the caller's argument alone.
inline constexpr const char* kSubprogramMain =
    "A = 5\n"
    "B$ = \"HELLO\"\n"
    "L& = 100000&\n"
    "D@ = 1.5\n"
    "K = 7\n"
    "CALL SUB \"ADDER\" A B$ L& D@ 7 \"CONST\"\n"
    "PRINT A\n"
    "PRINT B$\n"
    "PRINT L&\n"
    "PRINT D@\n"
    "PRINT 7\n"
    "PRINT \"CONST\"\n"
    "CALL SUB \"TWICE\" A K\n"
    "PRINT A\n"
    "PRINT K\n";
inline constexpr const char* kSubprogramAdder =
    "SUB \"ADDER\" X Y$ M& E@ N S$\n"
    "PRINT \"IN ADDER\"\n"
    "PRINT N\n"
    "PRINT S$\n"
    "X = X + 1\n"
    "Y$ = Y$ + \" WORLD\"\n"
    "M& = M& + 1&\n"
    "E@ = E@ + 1.0\n"
    "N = 99\n"
    "S$ = \"A STRING OF MORE THAN FIVE CHARACTERS\"\n"
    "ENDSUB X Y$ M& E@ N S$\n";
inline constexpr const char* kSubprogramTwice =
    "SUB \"TWICE\" P Q\n"
    "PRINT \"IN TWICE\"\n"
    "P = P * 2\n"
    "Q = 1000\n"
    "ENDSUB P\n";
inline constexpr const char* kSubprogramScreen =
    "IN ADDER\n"
    "     7\n"
    "CONST\n"
    "     6\n"
    "HELLO WORLD\n"
    "      100001\n"
    "            2.50000\n"
    "     7\n"
    "CONST\n"
    "IN TWICE\n"
    "    12\n"
    "     7";

}  // namespace tavoc::testing
