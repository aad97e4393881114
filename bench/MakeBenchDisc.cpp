// tunebank-bench-disc OUTDIR [ALBUMS]: writes the benchmark disc, 24 albums unless told.
#include "BenchDisc.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: tunebank-bench-disc OUTDIR [ALBUMS]\n";
        return 2;
    }
    try {
        tb::bench::BenchDisc::Options options;
        if (argc == 3) {
            // Text that is no number, or one out of range, throws here and ends in the handler
            // below with status 1.
            options.albums = std::stoi(argv[2]);
        }
        // The constructor does all the writing, and this form of it keeps the folder when disc
        // goes out of scope.
        tb::bench::BenchDisc disc(argv[1], options);
    } catch (const std::exception& e) {
        std::cerr << "tunebank-bench-disc: " << e.what() << '\n';
        return 1;
    }
    return EXIT_SUCCESS;
}
