#include "tools/swfinfo/MovieInfo.h"

#include <memory>
#include <string>
#include <vector>

#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"
#include "swf/core/SWFTable.h"
#include "tools/common/MovieFields.h"
#include "tools/swfinfo/ActionDetails.h"
#include "tools/swfinfo/TagDetails.h"

namespace swftools {

namespace {

constexpr uint32_t kRectOffset = 8;

// Framing of one top-level tag record as it stands in the file.
struct TagFrame {
    uint16_t Code;
    bool LongForm;
    uint32_t Length;
};

// Offset of the frame count in the uncompressed movie: the rectangle's field width
// is in its first five bits, and the 8.8 frame rate follows it.
uint32_t FrameCountOffset(const swf::tSWFStream& stream) {
    if (stream.Size() <= kRectOffset) return stream.Size();
    const uint32_t width = stream.Memory()[kRectOffset] >> 3;
    const uint32_t rectBytes = (5 + 4 * width + 7) / 8;
    return kRectOffset + rectBytes + 2;
}

int32_t DeclaredFrameCount(const swf::tSWFStream& stream) {
    const uint64_t offset = FrameCountOffset(stream);
    if (offset + 2 > stream.Size()) return 0;
    return stream.Memory()[offset] | stream.Memory()[offset + 1] << 8;
}

// Walks the top-level tag records again over the uncompressed movie, as the tag list
// framed them, to tell each tag's header form and body length as stored.
std::vector<TagFrame> TopLevelFraming(const swf::tSWFStream& movie) {
    std::vector<TagFrame> frames;
    swf::tSWFStream records;
    records.Attach(const_cast<uint8_t*>(movie.Memory()), movie.Size());
    const uint64_t start = static_cast<uint64_t>(FrameCountOffset(movie)) + 2;
    if (start > movie.Size()) return frames;
    records.SetPosition(static_cast<uint32_t>(start));
    for (;;) {
        swf::tSWFStream body;
        TagFrame frame{};
        if (!records.ReadTagHeader(frame.Code, frame.LongForm, body) || frame.Code == 0) break;
        frame.Length = body.Size();
        frames.push_back(frame);
    }
    return frames;
}

Report TagEntry(const swf::tTag& tag, uint32_t length, const InfoOptions& options) {
    Report entry = {{"code", tag.TagCode()},
                    {"name", swf::TagName(tag.TagCode())},
                    {"class", tag.ClassName()},
                    {"long", tag.LongHeader()},
                    {"length", length}};
    AddTagDetails(tag, entry, options);
    return entry;
}

void Put(std::FILE* out, const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); }

std::string Json(const Report& value) { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// A field value as text: strings bare, objects as their values in parentheses.
std::string ValueText(const Report& value) {
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_object()) return value.dump();
    std::string text;
    for (const auto& member : value) text += (text.empty() ? "(" : " ") + ValueText(member);
    return text.empty() ? "()" : text + ")";
}

// A tag's "fields" as one line of "name value" pairs.
std::string FieldsText(const Report& fields) {
    std::string text;
    for (const auto& [name, value] : fields.items()) text += (text.empty() ? "" : ", ") + name + " " + ValueText(value);
    return text;
}

// The counts a host shows, under their names and in its order.
Report Stats(swf::tTagsItem& tags) {
    const swf::tSWFTable table(&tags);
    const swf::tSWFTable::tHostCounts counts = table.HostCounts();
    Report stats = Report::object();
    for (size_t i = 0; i < counts.size(); ++i) stats[swf::tSWFTable::HostCountNames()[i]] = counts[i];
    return stats;
}

// The report's head: everything up to the tags, whose number it gives.
Report DescribeHead(const std::string& file, const std::string& signature, const swf::tSWF& document, bool readOk,
                    int32_t declaredFrames) {
    const swf::tHeaderItem& header = *document.Header();
    Report head;
    head["file"] = file;
    head["readOk"] = readOk;
    head["signature"] = signature;
    head["version"] = header.Version();
    head["fileLength"] = header.FileLength();
    head["frameRect"] = RectFields(*header.FrameRect());
    head["frameRate"] = header.FrameRate();
    head["frameCount"] = document.Tags()->FrameCount();
    head["declaredFrameCount"] = declaredFrames;
    return head;
}

std::string TextHead(const Report& head, int32_t tagCount) {
    const Report& rect = head["frameRect"];
    std::string text = head["file"].get<std::string>() + "\n";
    text += Printed("  read:         %s\n", head["readOk"].get<bool>() ? "ok" : "failed");
    text += Printed("  signature:    %s\n", head["signature"].get<std::string>().c_str());
    text += Printed("  version:      %d\n", head["version"].get<int>());
    text += Printed("  file length:  %u\n", head["fileLength"].get<unsigned>());
    text += Printed("  frame rect:   xmin %d, xmax %d, ymin %d, ymax %d (twips)\n", rect["xmin"].get<int>(),
                 rect["xmax"].get<int>(), rect["ymin"].get<int>(), rect["ymax"].get<int>());
    text += Printed("  frame rate:   %g\n", head["frameRate"].get<double>());
    text += Printed("  frames:       %d counted, %d declared\n", head["frameCount"].get<int>(),
                 head["declaredFrameCount"].get<int>());
    text += Printed("  tags:         %d\n", tagCount);
    return text;
}

std::string TextTag(int32_t index, const Report& tag) {
    const std::string name = tag["name"].get<std::string>();
    std::string text = Printed("    %5d  code %4d  %-26s %-26s %-5s %u\n", index, tag["code"].get<int>(),
                               name.empty() ? "-" : name.c_str(), tag["class"].get<std::string>().c_str(),
                               tag["long"].get<bool>() ? "long" : "short", tag["length"].get<unsigned>());
    if (tag.contains("fields")) text += "           " + FieldsText(tag["fields"]) + "\n";
    if (tag.contains("actions")) {
        for (const Report& action : tag["actions"]) text += "           " + FormatActionLine(action) + "\n";
    }
    return text;
}

std::string TextTail(const Report* stats, const Report& log) {
    std::string text;
    if (stats != nullptr) {
        text += "  stats:       ";
        for (const auto& count : stats->items()) text += Printed(" %s %d", count.key().c_str(), count.value().get<int>());
        text += "\n";
    }
    if (!log.empty()) {
        text += "  log:\n";
        for (const Report& line : log) text += "    " + line.get<std::string>() + "\n";
    }
    return text;
}

}  // namespace

// Describes each top-level tag as the read makes it and then lets it go (the
// statistics table alone needs the tags kept), so that memory stays near the size
// of the movie and its report. Tag lengths come from the records as stored, framed
// once the header has inflated a compressed movie.
class TagDescriber {
public:
    TagDescriber(const swf::tSWFStream& movie, const InfoOptions& options, bool json)
        : movie_(movie), options_(options), json_(json) {}

    void operator()(std::unique_ptr<swf::tTag>& tag) {
        if (count_ == 0) framing_ = TopLevelFraming(movie_);
        const auto index = static_cast<size_t>(count_);
        const Report entry = TagEntry(*tag, index < framing_.size() ? framing_[index].Length : 0, options_);
        if (json_ && count_ != 0) text_ += ",";
        text_ += json_ ? Json(entry) : TextTag(count_, entry);
        ++count_;
        if (!options_.stats) tag.reset();
    }

    int32_t Count() const { return count_; }
    const std::string& Text() const { return text_; }

private:
    const swf::tSWFStream& movie_;
    const InfoOptions& options_;
    bool json_;
    std::vector<TagFrame> framing_;
    std::string text_;
    int32_t count_ = 0;
};

// The JSON form is the one object {head..., "tags": [...], "stats": {...}, "log": [...]}
// in compact form.
bool WriteMovieReport(const std::string& file, swf::tSWFStream& stream, const InfoOptions& options, bool json,
                      std::FILE* out) {
    const std::string signature = SignatureText(stream.Memory(), stream.Size());
    swf::tSWF document;
    TagDescriber tags(stream, options, json);
    document.Tags()->SetOnTagRead([&tags](std::unique_ptr<swf::tTag>& tag) { tags(tag); });
    const size_t logStart = swf::Debugger().Lines().size();
    const bool readOk = document.Read(stream);
    const auto& lines = swf::Debugger().Lines();
    Report log = Report::array();
    if (options.log) {
        for (size_t i = logStart; i < lines.size(); ++i) log.push_back(lines[i].Text);
    }
    // The tag list is read only after a good header.
    const bool tagsRead = document.Tags()->Terminator() != nullptr;
    const Report head = DescribeHead(file, signature, document, readOk, tagsRead ? DeclaredFrameCount(stream) : 0);

    if (json) {
        std::string text = Json(head);
        text.pop_back();  // the closing brace: the tags and the rest follow
        Put(out, text + ",\"tags\":[");
    } else {
        Put(out, TextHead(head, tags.Count()));
    }
    Put(out, tags.Text());
    const Report stats = options.stats ? Stats(*document.Tags()) : Report();
    if (json) {
        std::string tail = "]";
        if (options.stats) tail.append(",\"stats\":").append(Json(stats));
        Put(out, tail.append(",\"log\":").append(Json(log)).append("}\n"));
    } else {
        Put(out, TextTail(options.stats ? &stats : nullptr, log));
    }
    return readOk;
}

}  // namespace swftools
