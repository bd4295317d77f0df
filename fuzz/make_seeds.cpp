// Writes generated seed inputs for the fuzz targets into a folder per target:
//   fuzz_seeds OUTPUT_DIR
// projector files (a stand-in template, every block type, a movie and the trailer),
// icon and cursor files, a minimal module image, and lines of URLs and paths. Real movies and modules are
// added by scripts/fuzz.sh from the corpus and the win32 build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BlockChain.h"
#include "app/PlayerSettings.h"
#include "flashhost/MemoryURL.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/fixtures/JpegFixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void Save(const fs::path& folder, const std::string& name, const Bytes& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes TinyMovie() {
    return {'F', 'W', 'S', 6, 25, 0, 0, 0, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F,
            0xA0, 0x00, 0x00, 0x0C, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00};
}

Bytes Settings() {
    app::TPlayerSettings settings;
    settings.title = "Seed";
    settings.trayIcon = true;
    settings.trayTooltip = "tip";
    app::TSettingsRecord record;
    std::string badKey;
    app::EncodeSettings(settings, record, badKey);
    return Bytes(record.begin(), record.end());
}

Bytes Projector(const std::vector<std::pair<uint32_t, Bytes>>& blocks) {
    Bytes file(64, 0);  // stands in for the template; its last word ends the chain
    file[0] = 'M';
    file[1] = 'Z';
    for (const auto& [type, payload] : blocks) app::AppendBlock(file, type, payload);
    app::AppendMovieAndTrailer(file, TinyMovie());
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_DIR\n");
        return 2;
    }
    const fs::path out(argv[1]);
    const Bytes icon = fixtures::IconFile(), cursor = fixtures::CursorFile();
    Save(out / "icon_cursor_fuzzer", "icon.ico", icon);
    Save(out / "icon_cursor_fuzzer", "cursor.cur", cursor);
    Save(out / "pe_image_fuzzer", "minimal.dll", fixtures::ModuleImage(true));
    Save(out / "pe_image_fuzzer", "minimal.exe", fixtures::ModuleImage(false));
    const fs::path chain = out / "block_chain_fuzzer";
    Save(chain, "bare.exe", Projector({}));
    Save(chain, "settings.exe", Projector({{app::btSettings, Settings()}}));
    Save(chain, "every-block.exe",
         Projector({{app::btSettings, Settings()},
                    {app::btIcon, icon},
                    {app::btCursor, cursor},
                    {app::btSplash, fixtures::SolidJpeg(8, 8, 200, 10, 10)},
                    {app::btRuntimeCode, {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}},
                    {app::btRuntimeWarning, {'w', '\r', '\n'}},
                    {app::btExtraRecord, Bytes(24, 1)},
                    {0xFA1234FF, {1, 2, 3}}}));
    // URL lines: two URLs and a relative part.
    const fs::path urls = out / "memory_url_fuzzer";
    const std::string memory = memoryurl::MemoryPath(7);
    Save(urls, "memory.txt", Text(memory + "\nfile:///" + memory + "\nimg/a.jpg"));
    Save(urls, "relative.txt", Text("Z:/FromMemory/" + std::string(memoryurl::kMarker) + "/12/sub\\b.png\n" +
                                    memoryurl::ResetURL() + "\n..\\x.swf"));
    Save(urls, "plain.txt", Text("http://host/movie.swf\nhttp://host/movie.swf\n"));
    // Path lines: the probe's answer (1: a regular file), the executable's folder, the argument.
    const fs::path paths = out / "movie_paths_fuzzer";
    Save(paths, "exec.txt", Text("\x01" "C:\\app\\\ntools\\run.bat"));
    Save(paths, "climb.txt", Text("\x01" "C:\\app\\\n..\\fscommand2\\x.exe"));
    Save(paths, "unc.txt", Text("\x01" "\\\\server\\share\\app\\\nmedia/./clip.flv"));
    Save(paths, "shell.txt", Text("\x01" "C:/App/\nC:\\docs\\readme.txt"));
    return 0;
}
