// Starting the player: a cover click plays the album, a song's double click plays the song.
#include "frmMP3.h"

namespace tb {

void frmMP3::LaunchPlayer(const std::string& path) {
    // The player and its one argument go to the launcher separately, never as one command
    // line, so a quote or a blank inside a playlist line cannot add arguments.
    std::string program = PlayerCmd;
    if (program.ends_with(' ')) {
        program.pop_back();
    }
    // The desktop's opener answers after this handler has returned; a "no" comes back as an
    // event of its own, naming the file of this launch.
    auto answer = [posted = postedEvents(), this, path](bool opened) {
        if (!opened) {
            posted->post([this, path] { LaunchPlayer_Failed(path); });
        }
    };
    if (launcher_.launch(program, BaseDir + path, std::move(answer)) == LaunchResult::Failed) {
        LaunchPlayer_Failed(path);
    }
}

void frmMP3::LaunchPlayer_Failed(const std::string& path) {
    // What a listener can act on; the launcher has said on standard error what it tried.
    const std::string native = fs_.nativePath(BaseDir + path);
    const auto slash = native.find_last_of("/\\");
    RTFBox1.setVisible(false);
    showNotice("No program could open",
               slash == std::string::npos ? native : native.substr(slash + 1), "on this computer.");
}

void frmMP3::Image1_Click(int Index) {
    if (SkipClick == -1) {
        SkipClick = 0;
        return;
    }
    RTFBox1.setVisible(false);
    const std::string& playlist = AlbumSlots[static_cast<std::size_t>(Index)].PlaylistFile;
    if (fs_.isFile(BaseDir + playlist)) {
        LaunchPlayer(playlist);
    } else {
        showMissingPlaylist(playlist);
    }
}

void frmMP3::showNotice(const std::string& first, const std::string& second,
                        const std::string& third) {
    lstList.setVisible(true);
    lstList.clear();
    lstList.setHeight(NoticeHeight);
    lstList.setItems({first, second, third});
    ListShows = ListContent::Notice;
}

void frmMP3::showMissingPlaylist(const std::string& playlist) {
    showNotice("File", playlist, "does not exist!");
}

} // namespace tb
