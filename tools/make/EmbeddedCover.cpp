/*
 * Finds the one cover picture stored in an already opened audio file and returns its raw bytes.
 * The entry point at the end works out the file's concrete TagLib class by casting and hands its
 * tag to the helper for that tag format. The helpers share one contract: a missing tag, a missing
 * picture or an empty picture gives an empty string, which the entry point uses to decide whether
 * a second kind of tag is worth trying. Where the format marks picture types, a front cover wins
 * over an earlier picture of another type.
 */
#include "EmbeddedCover.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

namespace tb::make {
namespace {

std::string bytes(const TagLib::ByteVector& v) {
    // The length is passed explicitly because picture data contains NUL bytes, at which a plain C
    // string would end.
    return std::string(v.data(), v.size());
}

std::string fromId3v2(const TagLib::ID3v2::Tag* tag) {
    if (tag == nullptr) {
        return {};
    }
    std::string first;
    for (const TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        // The list holds base class frames, so the cast picks out those parsed as attached
        // pictures. Empty pictures are skipped here too, which lets an empty first mean that
        // nothing has been found yet.
        const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture == nullptr || picture->picture().isEmpty()) {
            continue;
        }
        // A marked front cover ends the search at once, whatever came before it. With a back cover
        // followed by a front cover, first holds the back cover but the front cover is returned.
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
            return bytes(picture->picture());
        }
        if (first.empty()) {
            first = bytes(picture->picture());
        }
    }
    return first;
}

// Same choice as fromId3v2, for picture blocks. It serves both FLAC's own blocks and those kept in
// a Xiph comment, since TagLib gives both as the same list type.
std::string fromPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    std::string first;
    for (const TagLib::FLAC::Picture* picture : pictures) {
        if (picture->data().isEmpty()) {
            continue;
        }
        if (picture->type() == TagLib::FLAC::Picture::FrontCover) {
            return bytes(picture->data());
        }
        if (first.empty()) {
            first = bytes(picture->data());
        }
    }
    return first;
}

std::string fromXiph(TagLib::Ogg::XiphComment* comment) {
    return comment == nullptr ? std::string() : fromPictures(comment->pictureList());
}

std::string fromMp4(const TagLib::MP4::Tag* tag) {
    if (tag == nullptr || !tag->contains("covr")) {
        return {};
    }
    // These items carry an image format but no front or back mark, so the first one with data is
    // taken.
    for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList()) {
        if (!art.data().isEmpty()) {
            return bytes(art.data());
        }
    }
    return {};
}

std::string fromAsf(const TagLib::ASF::Tag* tag) {
    if (tag == nullptr) {
        return {};
    }
    std::string first;
    for (const TagLib::ASF::Attribute& a : tag->attribute("WM/Picture")) {
        const TagLib::ASF::Picture picture = a.toPicture();
        // An attribute that does not hold a well-formed picture yields an invalid one, and is
        // passed over so that a later attribute can still supply the cover.
        if (!picture.isValid() || picture.picture().isEmpty()) {
            continue;
        }
        if (picture.type() == TagLib::ASF::Picture::FrontCover) {
            return bytes(picture.picture());
        }
        if (first.empty()) {
            first = bytes(picture.picture());
        }
    }
    return first;
}

// An APE cover item holds a file name, a NUL, then the picture.
std::string fromApe(const TagLib::APE::Tag* tag) {
    if (tag == nullptr) {
        return {};
    }
    const auto& items = tag->itemListMap();
    // TagLib keeps the keys of this map in upper case, so the lookup has to be in upper case as
    // well.
    const auto found = items.find("COVER ART (FRONT)");
    if (found == items.end()) {
        return {};
    }
    const TagLib::ByteVector data = found->second.binaryData();
    const int nul = data.find('\0');
    if (nul < 0) {
        return {};
    }
    // The picture starts one past the NUL: for a nine-letter file name the NUL is at offset 9 and
    // the picture at 10. Without a NUL the start is unknown, so the item was given up above.
    return bytes(data.mid(static_cast<unsigned int>(nul) + 1));
}

} // namespace

std::string embeddedCover(TagLib::File& file) {
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file)) {
        // The ID3v2 picture comes first, and the APE tag is asked only when that gave nothing. The
        // has-tag calls keep out tags that are not in the file itself.
        const std::string found = mpeg->hasID3v2Tag() ? fromId3v2(mpeg->ID3v2Tag()) : "";
        return found.empty() && mpeg->hasAPETag() ? fromApe(mpeg->APETag()) : found;
    }
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
        // FLAC's own picture blocks take precedence over pictures inside its Xiph comment, which
        // are read only when the blocks yield none.
        const std::string found = fromPictures(flac->pictureList());
        return found.empty() && flac->hasXiphComment() ? fromXiph(flac->xiphComment()) : found;
    }
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(&file)) {
        return fromXiph(vorbis->tag());
    }
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(&file)) {
        return fromXiph(opus->tag());
    }
    if (auto* speex = dynamic_cast<TagLib::Ogg::Speex::File*>(&file)) {
        return fromXiph(speex->tag());
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(&file)) {
        return fromMp4(mp4->tag());
    }
    if (auto* asf = dynamic_cast<TagLib::ASF::File*>(&file)) {
        return fromAsf(asf->tag());
    }
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file)) {
        return wav->hasID3v2Tag() ? fromId3v2(wav->ID3v2Tag()) : "";
    }
    if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(&file)) {
        return aiff->hasID3v2Tag() ? fromId3v2(aiff->tag()) : "";
    }
    if (auto* ape = dynamic_cast<TagLib::APE::File*>(&file)) {
        return ape->hasAPETag() ? fromApe(ape->APETag()) : "";
    }
    if (auto* wavpack = dynamic_cast<TagLib::WavPack::File*>(&file)) {
        return wavpack->hasAPETag() ? fromApe(wavpack->APETag()) : "";
    }
    if (auto* mpc = dynamic_cast<TagLib::MPC::File*>(&file)) {
        return mpc->hasAPETag() ? fromApe(mpc->APETag()) : "";
    }
    return {};
}

} // namespace tb::make
