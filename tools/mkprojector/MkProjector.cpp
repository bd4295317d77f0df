/*
 * Implements the mkprojector command line, which has two subcommands. build reads a player
 * template and a movie, turns each given option file into a checked payload and appends the
 * payloads as blocks in a fixed order. It then appends the movie and trailer and writes the output
 * in one go. show turns the projector's block list back into file order, decodes the first
 * settings block and reads the movie header, then prints all of it as one ordered JSON object or
 * as text. File problems are thrown as TFileError, and Run turns them into a single error line.
 */
#include "tools/mkprojector/MkProjector.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/BlockChain.h"
#include "app/IconFile.h"
#include "app/JpegImage.h"
#include "app/PlayerSettings.h"
#include "app/RuntimeCode.h"
#include "flashhost/PEImage.h"
#include "swf/core/SWF.h"
#include "tools/common/MovieFields.h"
#include "tools/mkprojector/SettingsJson.h"

namespace mkprojector {

namespace {

using Bytes = std::vector<uint8_t>;
using nlohmann::ordered_json;

// A problem with one file; the message is printed as "file: what".
struct TFileError : std::runtime_error {
    // For example, TFileError("a.swf", "empty movie") gives the message "a.swf: empty movie".
    TFileError(const std::string& file, const std::string& what) : std::runtime_error(file + ": " + what) {}
};

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TFileError(path, "cannot open the file");
    // Only bad() is checked after reading, because reaching the end of the file is the normal way
    // the read stops.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw TFileError(path, "cannot read the file");
    return bytes;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // A failed write or flush falls out of this scope, which closes the stream before the
        // half-written file is removed and the error is thrown.
        if (out && out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) &&
            out.flush())
            return;
    }
    std::remove(path.c_str());
    throw TFileError(path, "cannot write the file");
}

struct TBuildOptions {
    std::string templatePath, moviePath, settingsPath, iconPath, cursorPath, splashPath, runtimePath, warningPath,
        extraPath, outputPath;
};

Bytes SettingsPayload(const std::string& path) {
    const Bytes text = ReadFile(path);
    // With exceptions turned off, bad JSON yields a discarded value, which becomes a file error
    // rather than a parser exception.
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) throw TFileError(path, "not valid JSON");
    app::TPlayerSettings settings;
    app::TSettingsRecord record;
    std::string error;
    // Either stage leaves its reason in `error`; the payload is the encoded record's bytes, not
    // the JSON text.
    if (!SettingsFromJson(json, settings, error) || !EncodeSettings(settings, record, error))
        throw TFileError(path, error);
    return Bytes(record.begin(), record.end());
}

// Refuses an input of the wrong kind, naming the option and the file.
void RequireFormat(const char* option, const std::string& path, const std::string& problem) {
    // An empty problem means the input is acceptable; otherwise the message reads like "--icon
    // a.ico: <problem>".
    if (!problem.empty()) throw TFileError(std::string(option) + " " + path, problem);
}

Bytes IconPayload(const std::string& path) {
    Bytes bytes = ReadFile(path);
    RequireFormat("--icon", path, app::ImageFileProblem(bytes, app::TImageFileKind::Icon));
    return bytes;
}

Bytes CursorPayload(const std::string& path) {
    Bytes bytes = ReadFile(path);
    RequireFormat("--cursor", path, app::ImageFileProblem(bytes, app::TImageFileKind::Cursor));
    return bytes;
}

Bytes SplashPayload(const std::string& path) {
    Bytes bytes = ReadFile(path);
    app::TRgbImage picture;
    std::string error;
    // The picture is decoded only to check it; the file's own bytes are what go into the block.
    if (!app::DecodeJpeg(bytes, picture, error)) RequireFormat("--splash", path, "not a JPEG picture: " + error);
    return bytes;
}

// The runtime is a 32-bit Windows module that the player loads as a library.
std::string RuntimeModuleProblem(Bytes& module) {
    try {
        // ParseLayout throws TImageError for input it cannot read as a module; a module that
        // parses but is not a library is refused too.
        const pe::TImageLayout layout = pe::ParseLayout(pe::TCheckedBytes(module.data(), module.size()));
        return layout.isLibrary ? "" : "an executable program, not a runtime module (DLL)";
    } catch (const pe::TImageError& error) {
        return std::string("not a 32-bit Windows module: ") + error.what();
    }
}

Bytes RuntimePayload(const std::string& path) {
    Bytes module = ReadFile(path);
    RequireFormat("--runtime", path, RuntimeModuleProblem(module));
    Bytes compressed;
    // The check runs on the raw module, but the block holds the deflated bytes.
    if (!app::DeflateRuntimeCode(module, compressed)) throw TFileError(path, "cannot compress the file");
    return compressed;
}

Bytes ExtraPayload(const std::string& path) {
    Bytes bytes = ReadFile(path);
    // Only a file of exactly kExtraRecordSize bytes passes; any other length is refused, with both
    // sizes named.
    if (bytes.size() != app::kExtraRecordSize)
        RequireFormat("--extra", path, "the extra record is " + std::to_string(app::kExtraRecordSize) + " bytes, not " +
                                           std::to_string(bytes.size()));
    return bytes;
}

void Append(Bytes& file, uint32_t type, const Bytes& payload, const std::string& path) {
    // An empty payload is refused before appending, since such a block would be skipped; a false
    // result from AppendBlock is reported as exceeding 4 GiB.
    if (payload.empty()) throw TFileError(path, "empty file (an empty block would be skipped)");
    if (!app::AppendBlock(file, type, payload)) throw TFileError(path, "larger than 4 GiB");
}

// Blocks go in this order; the player applies them from the last to the first.
void Build(const TBuildOptions& options) {
    Bytes file = ReadFile(options.templatePath);
    const Bytes movie = ReadFile(options.moviePath);
    if (movie.empty()) throw TFileError(options.moviePath, "empty movie");
    // path refers to a field of `options`, which outlives the loop; payload is the reader and
    // checker for that block type.
    struct TPart { uint32_t type; const std::string& path; Bytes (*payload)(const std::string&); };
    const TPart parts[] = {
        {app::btSettings, options.settingsPath, SettingsPayload},
        {app::btIcon, options.iconPath, IconPayload},
        {app::btCursor, options.cursorPath, CursorPayload},
        {app::btSplash, options.splashPath, SplashPayload},
        {app::btRuntimeCode, options.runtimePath, RuntimePayload},
        {app::btRuntimeWarning, options.warningPath, ReadFile},
        {app::btExtraRecord, options.extraPath, ExtraPayload},
    };
    // Options left empty are skipped; every payload is built before anything is written, so a bad
    // input leaves no output file.
    for (const TPart& part : parts)
        if (!part.path.empty()) Append(file, part.type, part.payload(part.path), part.path);
    // The movie and trailer go last, after every block.
    if (!app::AppendMovieAndTrailer(file, movie)) throw TFileError(options.moviePath, "larger than 4 GiB");
    WriteFile(options.outputPath, file);
}

std::string Hex(uint64_t value, int digits) {
    std::ostringstream text;
    // setw pads only the number after "0x": Hex(0x1A, 8) gives "0x0000001A", and wider values are
    // not cut.
    text << "0x" << std::uppercase << std::hex << std::setw(digits) << std::setfill('0') << value;
    return text.str();
}

// The header of the movie in `region` of `file` as the SWF library reads it. The
// region comes from FindMovieRegion: it lies inside the file and its size fits 32 bits.
ordered_json MovieHeader(const Bytes& file, const app::TRegion& region) {
    const uint8_t* movie = file.data() + region.offset;
    swf::tSWFStream stream;
    // The movie's bytes are copied into a fresh stream and rewound, so the SWF reader starts at
    // the header.
    stream.WriteBytes(movie, static_cast<uint32_t>(region.size));
    stream.SetPosition(0);
    swf::tSWF document;
    const bool readOk = document.Read(stream);
    const swf::tHeaderItem& header = *document.Header();
    ordered_json result;
    // The fields are filled even when the read fails, so readOk tells the caller whether to trust
    // them.
    result["readOk"] = readOk;
    // The signature comes from the raw bytes, so it shows even for a movie the reader rejects.
    result["signature"] = swftools::SignatureText(movie, region.size);
    result["compressed"] = header.Compressed();
    result["version"] = header.Version();
    result["fileLength"] = header.FileLength();
    result["frameRect"] = swftools::RectFields(*header.FrameRect());
    result["frameRate"] = header.FrameRate();
    result["frameCount"] = document.Tags()->FrameCount();
    return result;
}

std::string HeaderLine(const ordered_json& header) {
    // A failed read prints only this phrase; none of the other header fields are shown.
    if (!header["readOk"].get<bool>()) return "not readable as a SWF movie";
    const ordered_json& rect = header["frameRect"];
    const int32_t xmin = rect["xmin"], xmax = rect["xmax"], ymin = rect["ymin"], ymax = rect["ymax"];
    const int32_t frames = header["frameCount"];
    std::ostringstream line;
    // Twips are divided by 20 with integer truncation: a rectangle of 0..11000 by 0..8000 prints
    // as 550 x 400 pixels.
    line << header["signature"].get<std::string>() << ", version " << header["version"] << ", file length "
         << header["fileLength"] << ", " << (xmax - xmin) / 20 << " x " << (ymax - ymin) / 20 << " pixels (" << xmin
         << ".." << xmax << " x " << ymin << ".." << ymax << " twips), " << header["frameRate"].get<double>()
         << " frames/s, " << frames << (frames == 1 ? " frame" : " frames");
    return line.str();
}

ordered_json Describe(const std::string& path) {
    const Bytes file = ReadFile(path);
    app::TMemorySource source(file);
    ordered_json result;
    result["file"] = path;
    result["size"] = file.size();
    std::vector<app::TBlockRef> blocks = app::ListBlocks(source);
    // ListBlocks gives the blocks from last to first; reversing them puts them in file order for
    // both outputs.
    std::reverse(blocks.begin(), blocks.end());  // file order
    result["blocks"] = ordered_json::array();
    std::optional<app::TRegion> settings;
    for (const app::TBlockRef& block : blocks) {
        result["blocks"].push_back({{"offset", block.payload.offset},
                                    {"type", Hex(block.type, 8)},
                                    {"name", app::BlockTypeName(block.type)},
                                    {"length", block.payload.size}});
        // Because the list is now in file order, the first settings block met is kept; later ones
        // are listed but not decoded.
        if (block.type == app::btSettings && !settings) settings = block.payload;  // nearest the start wins
    }
    result["settings"] = nullptr;
    if (settings) {
        const uint8_t* payload = file.data() + settings->offset;
        // The chosen payload is turned into a settings record, decoded and rendered with the same
        // field keys that build accepts in --settings.
        result["settings"] = SettingsToJson(app::DecodeSettings(app::SettingsRecordFromPayload(payload, settings->size)));
    }
    result["movie"] = nullptr;
    // Without a valid trailer, FindMovieRegion gives nothing and "movie" stays null.
    if (const auto movie = app::FindMovieRegion(source)) {
        result["movie"] = {{"offset", movie->offset}, {"size", movie->size}, {"header", MovieHeader(file, *movie)}};
    }
    return result;
}

void PrintText(const ordered_json& d, std::ostream& out) {
    out << "file: " << d["file"].get<std::string>() << " (" << d["size"] << " bytes)\n";
    // The text layout follows Describe's JSON; names are padded to 16 columns and left-aligned,
    // then alignment is set back to right for the numbers.
    out << "blocks (in file order; the player applies them from the last to the first): " << d["blocks"].size() << "\n";
    for (const auto& block : d["blocks"]) {
        out << "  offset " << Hex(block["offset"].get<uint64_t>(), 8) << "  type " << block["type"].get<std::string>()
            << "  " << std::left << std::setw(16) << block["name"].get<std::string>() << std::right << "  length "
            << block["length"] << "\n";
    }
    if (d["movie"].is_null()) {
        out << "movie: none (no valid movie trailer)\n";
    } else {
        const auto& movie = d["movie"];
        out << "movie: offset " << Hex(movie["offset"].get<uint64_t>(), 8) << "  size " << movie["size"] << "\n";
        out << "movie header: " << HeaderLine(movie["header"]) << "\n";
    }
    // Settings are printed as indented JSON even in text mode, or as "none" when no settings block
    // was found.
    out << "settings: " << (d["settings"].is_null() ? std::string("none") : d["settings"].dump(2)) << "\n";
}

void Show(const std::string& path, bool asJson, std::ostream& out) {
    const ordered_json description = Describe(path);
    // Both outputs come from the same description, so text and JSON show the same content.
    if (asJson)
        out << description.dump(2) << "\n";
    else
        PrintText(description, out);
}

}  // namespace

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Makes a projector from a player template and a movie, or describes one."};
    // Exactly one subcommand must be given, so at most one of build and show runs.
    cli.require_subcommand(1);
    TBuildOptions build;
    CLI::App* buildCommand = cli.add_subcommand("build", "Append blocks, the movie and the trailer to a template.");
    buildCommand->add_option("--template", build.templatePath, "The player executable")->required();
    buildCommand->add_option("--movie", build.moviePath, "The SWF movie")->required();
    // The settings JSON accepted here has the shape that show --json prints under "settings".
    buildCommand->add_option("--settings", build.settingsPath, "Settings as JSON (as `show --json` prints them)");
    buildCommand->add_option("--icon", build.iconPath, "Application icon (.ico)");
    buildCommand->add_option("--cursor", build.cursorPath, "Custom cursor (.cur)");
    buildCommand->add_option("--splash", build.splashPath, "Splash picture (.jpg)");
    buildCommand->add_option("--runtime", build.runtimePath, "Flash runtime module, stored compressed");
    buildCommand->add_option("--warning", build.warningPath, "Text shown when no Flash runtime is registered");
    buildCommand->add_option("--extra", build.extraPath, "24-byte extra record");
    buildCommand->add_option("-o,--output", build.outputPath, "The projector to write")->required();
    std::string showPath;
    bool asJson = false;
    CLI::App* showCommand = cli.add_subcommand("show", "List the blocks, settings and movie of a projector.");
    showCommand->add_option("projector", showPath, "The projector")->required();
    showCommand->add_flag("--json", asJson, "Print JSON");
    try {
        cli.parse(argc, argv);
        if (buildCommand->parsed()) Build(build);
        if (showCommand->parsed()) Show(showPath, asJson, out);
        return 0;
    } catch (const CLI::ParseError& e) {
        // CLI11 parse errors, including help requests, are printed by cli.exit, which also
        // supplies the exit code.
        return cli.exit(e, out, err);
    } catch (const std::exception& e) {
        // Anything else, such as a TFileError or a JSON type error, becomes one line prefixed
        // "mkprojector: " with exit code 1.
        err << "mkprojector: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace mkprojector
