/*
 * Turns the window and the recorded launches into one JSON text by walking them once and streaming
 * keys and values into a single JsonWriter. snapshotOf opens the outer object, lets the helpers
 * append to it in a fixed order, closes it and returns the text. The helpers share nothing but
 * that writer, so the order of calls is the order of the output, and a key has to be followed by
 * its value before the next key. The window and launcher are taken by const reference and only
 * read.
 */
#include "Snapshot.h"

#include "JsonWriter.h"

namespace tb::script {
namespace {

// Writes key and value together, so it must be called inside an open object. A missing picture
// still gives the key, with null, which keeps it distinct from a picture whose file name is empty.
void picture(JsonWriter& json, const PicturePtr& p) {
    json.key("Picture");
    if (p == nullptr) {
        json.null();
    } else {
        json.string(p->file());
    }
}

// Adds its members to an object the caller has already opened and leaves it open, so the caller
// can append what is specific to its kind of control.
void position(JsonWriter& json, const Control& c) {
    json.key("Left").number(c.left());
    json.key("Top").number(c.top());
    json.key("Width").number(c.width());
    json.key("Height").number(c.height());
    json.key("Visible").boolean(c.visible());
}

void colour(JsonWriter& json, const char* name, Colour c) {
    json.key(name).number(c.value());
}

// Writes a complete object but no key: the caller either writes the key first, as for Label3, or
// calls this inside an array, as for Label1.
void label(JsonWriter& json, const Label& l) {
    json.beginObject();
    position(json, l);
    json.key("Caption").string(l.caption());
    json.key("ToolTipText").string(l.toolTipText());
    colour(json, "ForeColor", l.foreColor());
    colour(json, "BackColor", l.backColor());
    json.key("BackStyle").number(l.backStyle());
    json.key("BorderStyle").number(l.borderStyle());
    json.key("FontBold").boolean(l.fontBold());
    json.key("FontItalic").boolean(l.fontItalic());
    json.endObject();
}

void image(JsonWriter& json, const Image& i) {
    json.beginObject();
    position(json, i);
    json.key("ToolTipText").string(i.toolTipText());
    json.key("BorderStyle").number(i.borderStyle());
    picture(json, i.picture());
    json.endObject();
}

// Empty leaves the switch and shares the final return, so a value outside the three enumerators
// also reads "Empty" and the function always returns a string.
const char* kindName(ContentKind k) {
    switch (k) {
    case ContentKind::RichText:
        return "RichText";
    case ContentKind::PlainText:
        return "PlainText";
    case ContentKind::Empty:
        break;
    }
    return "Empty";
}

// Slots are written without filtering, blank ones included, so an entry's index in the array
// matches its place in AlbumSlots.
void slots(JsonWriter& json, const frmMP3& f) {
    json.key("Slots").beginArray();
    for (const AlbumSlot& s : f.AlbumSlots) {
        json.beginObject();
        json.key("Title").string(s.Title);
        json.key("CaptionSuffix").string(s.CaptionSuffix);
        json.key("StyleFlags").string(s.StyleFlags);
        json.key("PictureFile").string(s.PictureFile);
        json.key("PlaylistFile").string(s.PlaylistFile);
        json.endObject();
    }
    json.endArray();
}

void windowFields(JsonWriter& json, const frmMP3& f) {
    json.key("BaseDir").string(f.BaseDir);
    json.key("PlayerCmd").string(f.PlayerCmd);
    json.key("Cols").number(f.Cols);
    json.key("LastIdx").number(f.LastIdx);
    json.key("LastRow").number(f.LastRow);
    json.key("OpenTile").number(f.OpenTile);
    json.key("SongListSorted").number(f.SongListSorted);
    json.key("SkipClick").number(f.SkipClick);
    json.key("SongCount").number(f.SongCount);
    json.key("Songs").beginArray();
    // Both bounds matter: SongCount limits the output to the songs in use, and the size check
    // prevents reading past the vector. With SongCount 5 and 3 stored songs, 3 are written while
    // the SongCount key still says 5; zero or a negative count gives an empty array.
    for (int k = 0; k < f.SongCount && k < static_cast<int>(f.Songs.size()); ++k) {
        json.string(f.Songs[static_cast<std::size_t>(k)]);
    }
    json.endArray();
    json.key("InfoBase").string(f.InfoBase);
    json.key("InfoLeft").number(f.InfoLeft);
    json.key("InfoTop").number(f.InfoTop);
    json.key("CreditKey").string(f.CreditKey);
}

void controls(JsonWriter& json, const frmMP3& f) {
    json.key("Image1").beginArray();
    for (const Image& i : f.Image1) {
        image(json, i);
    }
    json.endArray();
    json.key("Label1").beginArray();
    for (const Label& l : f.Label1) {
        label(json, l);
    }
    json.endArray();
    json.key("Label2").beginArray();
    for (const Label& l : f.Label2) {
        label(json, l);
    }
    json.endArray();

    json.key("lstList").beginObject();
    position(json, f.lstList);
    json.key("Items").beginArray();
    for (const std::string& item : f.lstList.items()) {
        json.string(item);
    }
    json.endArray();
    json.key("ListIndex").number(f.lstList.listIndex());
    json.endObject();

    json.key("RTFBox1").beginObject();
    position(json, f.RTFBox1);
    json.key("WrapWidth").number(f.RTFBox1.wrapWidth());
    json.key("ContentFile").string(f.RTFBox1.contentFile());
    json.key("ContentKind").string(kindName(f.RTFBox1.contentKind()));
    json.endObject();

    json.key("Help").beginObject();
    position(json, f.Help);
    json.key("Caption").string(f.Help.caption());
    json.endObject();
    // The key goes out alone because label supplies only the object that becomes its value.
    json.key("Label3");
    label(json, f.Label3);
    json.key("Label4");
    label(json, f.Label4);
    json.key("txtText1").beginObject();
    position(json, f.txtText1);
    json.key("Text").string(f.txtText1.text());
    json.endObject();
}

} // namespace

std::string snapshotOf(const frmMP3& f, const RecordingLauncher& launcher) {
    JsonWriter json;
    json.beginObject();
    windowFields(json, f);
    slots(json, f);

    json.key("Form").beginObject();
    json.key("Caption").string(f.caption());
    json.key("Width").number(f.width());
    json.key("Height").number(f.height());
    json.key("Visible").boolean(f.visible());
    picture(json, f.picture());
    json.endObject();

    controls(json, f);

    json.key("Focus");
    // Focus is recorded by display name, or as null when no control has it.
    if (const Control* c = f.focusedControl()) {
        json.string(c->displayName());
    } else {
        json.null();
    }

    json.key("Launches").beginArray();
    for (const RecordingLauncher::Launch& l : launcher.launches()) {
        json.beginObject();
        json.key("program").string(l.program);
        json.key("argument").string(l.argument);
        json.key("commandLine").string(l.commandLine);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    // The text is taken only after the outer object is closed; earlier it would be incomplete
    // JSON.
    return json.text();
}

} // namespace tb::script
