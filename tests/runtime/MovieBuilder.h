// Builds small test movies with the library's stream: header, tags and action
// records written field by field as the file format lays them out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "swf/core/D_Storages.h"
#include "swf/core/D_ZLib2SWF.h"
#include "swf/core/I_Records.h"

namespace flashrt::testing {

// Action records of a DoAction body.
class TActionsBuilder {
public:
    // Codes below 0x80 are single-byte records with no length or body, so only the code is
    // appended.
    TActionsBuilder& Simple(uint8_t code) {
        bytes_.push_back(code);
        return *this;
    }
    TActionsBuilder& Stop() { return Simple(0x07); }
    TActionsBuilder& Play() { return Simple(0x06); }
    TActionsBuilder& NextFrame() { return Simple(0x04); }
    TActionsBuilder& PreviousFrame() { return Simple(0x05); }
    TActionsBuilder& StringAdd() { return Simple(0x21); }
    // Codes of 0x80 and above go through Record, which frames the body with a header; here the
    // body is a 16-bit frame number.
    TActionsBuilder& GotoFrame(uint16_t frame) {
        swf::tSWFStream body;
        body.WriteU16(frame);
        return Record(0x81, body);
    }
    TActionsBuilder& GotoLabel(const std::string& label) {
        swf::tSWFStream body;
        WriteString(body, label);
        return Record(0x8C, body);
    }
    TActionsBuilder& GetURL(const std::string& url, const std::string& target) {
        swf::tSWFStream body;
        WriteString(body, url);
        WriteString(body, target);
        return Record(0x83, body);
    }
    // All values go into one push record, each written as a type byte 0 followed by the
    // null-terminated string.
    TActionsBuilder& PushStrings(const std::vector<std::string>& values) {
        swf::tSWFStream body;
        for (const std::string& value : values) {
            body.WriteU8(0);
            WriteString(body, value);
        }
        return Record(0x96, body);
    }
    // Type byte 8, then an 8-bit index into the constant pool.
    TActionsBuilder& PushConstant(uint8_t index) {
        swf::tSWFStream body;
        body.WriteU8(8);
        body.WriteU8(index);
        return Record(0x96, body);
    }
    // Type byte 7, then the value's 32 bits; the cast keeps negative values in two's complement.
    TActionsBuilder& PushInteger(int32_t value) {
        swf::tSWFStream body;
        body.WriteU8(7);
        body.WriteU32(static_cast<uint32_t>(value));
        return Record(0x96, body);
    }
    // A 16-bit count comes first, then the strings in the order given.
    TActionsBuilder& ConstantPool(const std::vector<std::string>& constants) {
        swf::tSWFStream body;
        body.WriteU16(static_cast<uint16_t>(constants.size()));
        for (const std::string& constant : constants) WriteString(body, constant);
        return Record(0x88, body);
    }
    TActionsBuilder& GetURL2() {
        swf::tSWFStream body;
        body.WriteU8(0);
        return Record(0x9A, body);
    }
    // The body, closed by the end action.
    std::vector<uint8_t> Bytes() const {
        // The end action is added to a copy, so the builder can keep adding records and be read
        // again.
        std::vector<uint8_t> bytes = bytes_;
        bytes.push_back(0);
        return bytes;
    }

private:
    // Every string is written as its bytes followed by one terminating zero byte.
    static void WriteString(swf::tSWFStream& body, const std::string& text) {
        body.WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
        body.WriteU8(0);
    }
    // The stream's action header writer frames the body in a scratch stream; those bytes are then
    // appended after the records already built.
    TActionsBuilder& Record(uint8_t code, swf::tSWFStream& body) {
        swf::tSWFStream record;
        record.WriteActionHeader(code, &body);
        bytes_.insert(bytes_.end(), record.Memory(), record.Memory() + record.Size());
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

class TMovieBuilder {
public:
    // The defaults give 20 frames per second, version 6 and a stage of 11000 x 8000 twips.
    explicit TMovieBuilder(double framesPerSecond = 20, uint8_t version = 6, int32_t widthTwips = 11000,
                           int32_t heightTwips = 8000)
        : version_(version), framesPerSecond_(framesPerSecond), width_(widthTwips), height_(heightTwips) {}

    TMovieBuilder& Background(uint8_t red, uint8_t green, uint8_t blue) {
        swf::tSWFStream body;
        body.WriteU8(red);
        body.WriteU8(green);
        body.WriteU8(blue);
        return Tag(9, body);
    }
    TMovieBuilder& DoAction(const TActionsBuilder& actions) {
        swf::tSWFStream body;
        const std::vector<uint8_t> bytes = actions.Bytes();
        body.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return Tag(12, body);
    }
    TMovieBuilder& Label(const std::string& label) {
        swf::tSWFStream body;
        body.WriteBytes(label.data(), static_cast<uint32_t>(label.size()));
        body.WriteU8(0);
        return Tag(43, body);
    }
    // format: 0 raw, 1 ADPCM, 3 raw little-endian; rateCode 0-3 (5.5, 11, 22, 44 kHz).
    TMovieBuilder& DefineSound(uint16_t id, uint8_t format, uint8_t rateCode, bool is16Bit, bool stereo,
                               uint32_t sampleCount, const std::vector<uint8_t>& data) {
        swf::tSWFStream body;
        body.WriteU16(id);
        // Format, rate, sample size and channel flags take 4 + 2 + 1 + 1 = 8 bits in total.
        body.WriteUB(format, 4);
        body.WriteUB(rateCode, 2);
        body.WriteBit(is16Bit);
        body.WriteBit(stereo);
        body.WriteU32(sampleCount);
        body.WriteBytes(data.data(), static_cast<uint32_t>(data.size()));
        return Tag(14, body);
    }
    TMovieBuilder& StartSound(uint16_t id, bool stop = false) {
        swf::tSWFStream body;
        body.WriteU16(id);
        // Stopping sets only 0x20; every other flag stays clear.
        body.WriteU8(stop ? 0x20 : 0x00);
        return Tag(15, body);
    }
    TMovieBuilder& ShowFrame() {
        // A show-frame tag has no body, hence the null body pointer.
        tags_.WriteTagHeader(1, false, nullptr);
        return *this;
    }
    TMovieBuilder& ShowFrames(int count) {
        for (int i = 0; i < count; ++i) ShowFrame();
        return *this;
    }
    TMovieBuilder& Tag(uint16_t code, swf::tSWFStream& body) {
        tags_.WriteTagHeader(code, false, &body);
        return *this;
    }

    // Assembles the file behind an 8-byte signature: the frame rectangle, frame rate, a frame
    // count of 0, the tags and the end tag.
    std::vector<uint8_t> Bytes(bool compressed = false) const {
        swf::tSWFStream body;
        swf::tRectItem frame(nullptr, swf::kAnyStyle);
        frame.SetRect(0, width_, 0, height_);
        frame.Write(body);
        // Padding the rectangle's bit fields to a whole byte keeps the byte-sized fields that
        // follow aligned.
        body.Align();
        // The rate is 8.8 fixed point: 12 frames per second becomes 3072.
        body.WriteU16(static_cast<uint16_t>(framesPerSecond_ * 256));
        body.WriteU16(0);
        body.WriteBytes(tags_.Memory(), tags_.Size());
        body.WriteU16(0);  // End
        // The length counts the uncompressed body plus the 8-byte signature and is taken before
        // compression, so a compressed file still records its expanded size.
        const uint32_t length = body.Size() + 8;
        if (compressed) {
            // Compression starts at position 0, so the whole body after the signature is
            // compressed.
            body.SetPosition(0);
            swf::CompressTail(body, body.Size());
        }
        // The length is written least significant byte first: a 100-byte body gives 108, written
        // as 108, 0, 0, 0.
        const uint8_t signature[8] = {static_cast<uint8_t>(compressed ? 'C' : 'F'), 'W', 'S', version_,
                                      static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                      static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
        std::vector<uint8_t> bytes(sizeof signature + body.Size());
        std::copy(signature, signature + sizeof signature, bytes.begin());
        std::copy(body.Memory(), body.Memory() + body.Size(), bytes.begin() + sizeof signature);
        return bytes;
    }

private:
    uint8_t version_;
    double framesPerSecond_;
    int32_t width_, height_;
    // Tags accumulate here in call order until Bytes wraps them.
    swf::tSWFStream tags_;
};

}  // namespace flashrt::testing
