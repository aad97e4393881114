#pragma once

// Resource numbers that the program file's resources (src/app/Tunebank.rc) and the view share.
// Kept to #define, the one form the resource compiler reads.
#define TUNEBANK_ICON 1
