/*
 * Plain data without logic: the settings of one run with their defaults, and the result in which
 * parseOptions hands them back. A caller tests options before reading it, since it can be empty,
 * and then has help and message to go by.
 */
#pragma once

#include "AlbumOrder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tb::make {

enum class Overflow { Refuse, Split, Pick };

struct MakeOptions {
    std::vector<std::filesystem::path> sources;
    std::filesystem::path out;
    // Unset stays distinct from a title given as empty text.
    std::optional<std::string> title;
    int columns = 0; // 0: the column rule
    AlbumOrder order = AlbumOrder::Artist;
    Overflow overflow = Overflow::Refuse;
    bool dataAtTop = false;
    bool link = false;
    bool inPlace = false;
    bool force = false;
    bool dryRun = false;
    bool strict = false;
    bool quiet = false;
    int coverWidth = 0; // 0: the size of a tile's cover in the window's design
    int coverHeight = 0;
    std::string styles;
    std::optional<std::filesystem::path> helpPage;
    std::optional<std::filesystem::path> background;
    std::optional<std::filesystem::path> windowsProgram;
};

struct ParsedOptions {
    std::optional<MakeOptions> options; // none: see message
    bool help = false;
    std::string message;
};

ParsedOptions parseOptions(const std::vector<std::string>& arguments);

extern const char* const MakeUsage;

} // namespace tb::make
