#include "platform/desktop/music_module/sf2_preset_image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

const char kTableIds[Sf2TableCount][5] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
constexpr uint32_t kRecordBytes[Sf2TableCount] = {38, 4, 10, 4, 22, 4, 10, 4, 46};

// Where the fields that the image renumbers lie in their records.
constexpr int kPresetProgramAt = 20;
constexpr int kPresetBankAt = 22;
constexpr int kPresetBagAt = 24;
constexpr int kInstrumentBagAt = 20;
constexpr int kSampleLinkAt = 42;
constexpr int kSampleTypeAt = 44;
constexpr uint16_t kLinkedSampleTypes = 2 | 4 | 8;  // right, left, linked (not mono)
constexpr uint16_t kGenInstrument = 41;
constexpr uint16_t kGenSampleId = 53;

uint16_t get16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
void put16(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

int readAt(int fd, int64_t at, uint8_t* out, size_t count) {
    while (count > 0) {
        ssize_t got = pread(fd, out, count, (off_t)at);
        if (got <= 0) return 0;
        out += got;
        at += got;
        count -= (size_t)got;
    }
    return 1;
}

// Records [first, first + count) of a table.
int readRecords(int fd, const Sf2Layout& layout, Sf2Table table, uint32_t first, uint32_t count,
                std::vector<uint8_t>* out) {
    if (first > layout.tableRecords[table] || count > layout.tableRecords[table] - first) return 0;
    out->resize((size_t)count * kRecordBytes[table]);
    return count == 0 ||
           readAt(fd, layout.tableAt[table] + (int64_t)first * kRecordBytes[table], out->data(), out->size());
}

int readTables(int fd, int64_t at, int64_t end, Sf2Layout* layout) {
    int found = 0;
    while (at + 8 <= end) {
        uint8_t head[8];
        if (!readAt(fd, at, head, 8)) return 0;
        uint32_t size = get32(head + 4);
        if (size > end - at - 8) return 0;
        for (int t = 0; t < Sf2TableCount; ++t) {
            if (memcmp(head, kTableIds[t], 4) != 0) continue;
            if (found & (1 << t) || size % kRecordBytes[t] != 0 || size == 0) return 0;
            found |= 1 << t;
            layout->tableAt[t] = at + 8;
            layout->tableRecords[t] = size / kRecordBytes[t];
        }
        at += 8 + size + (size & 1);
    }
    return found == (1 << Sf2TableCount) - 1;
}

// The zones [firstBag, endBag) of a preset or an instrument, copied onto the
// ends of the image's bag, generator and modulator tables with their indices
// renumbered; `remap` gives the new number of the instrument or sample that a
// generator `refersTo` names, or -1 when that one is out of range.
struct ZoneTables {
    Sf2Table header, bag, mod, gen;
    int bagAt;  // where a header record keeps its first zone's number
    uint16_t refersTo;
};

template <typename Remap>
int copyZones(int fd, const Sf2Layout& layout, const ZoneTables& z, uint32_t firstBag, uint32_t endBag,
              std::vector<uint8_t>* tables, Remap remap) {
    std::vector<uint8_t> bags, gens, mods;
    if (endBag < firstBag || !readRecords(fd, layout, z.bag, firstBag, endBag - firstBag + 1, &bags)) return 0;
    uint32_t firstGen = get16(bags.data()), firstMod = get16(bags.data() + 2);
    for (uint32_t k = 1; k <= endBag - firstBag; ++k)
        if (get16(&bags[k * 4]) < get16(&bags[(k - 1) * 4]) || get16(&bags[k * 4 + 2]) < get16(&bags[(k - 1) * 4 + 2]))
            return 0;
    uint32_t endGen = get16(&bags[(endBag - firstBag) * 4]), endMod = get16(&bags[(endBag - firstBag) * 4 + 2]);
    // The closing generator and modulator are the tables' own, not a zone's.
    if (endGen >= layout.tableRecords[z.gen] || endMod >= layout.tableRecords[z.mod]) return 0;
    if (!readRecords(fd, layout, z.gen, firstGen, endGen - firstGen, &gens) ||
        !readRecords(fd, layout, z.mod, firstMod, endMod - firstMod, &mods))
        return 0;
    uint32_t genBase = (uint32_t)(tables[z.gen].size() / 4), modBase = (uint32_t)(tables[z.mod].size() / 10);
    for (uint32_t k = 0; k < endBag - firstBag; ++k) {
        uint8_t bag[4];
        put16(bag, genBase + get16(&bags[k * 4]) - firstGen);
        put16(bag + 2, modBase + get16(&bags[k * 4 + 2]) - firstMod);
        tables[z.bag].insert(tables[z.bag].end(), bag, bag + 4);
    }
    for (size_t g = 0; g < gens.size(); g += 4) {
        if (get16(&gens[g]) != z.refersTo) continue;
        int renumbered = remap(get16(&gens[g + 2]));
        if (renumbered < 0) return 0;
        put16(&gens[g + 2], (uint32_t)renumbered);
    }
    tables[z.gen].insert(tables[z.gen].end(), gens.begin(), gens.end());
    tables[z.mod].insert(tables[z.mod].end(), mods.begin(), mods.end());
    return 1;
}

// A table's closing record, its zone index (at `bagAt`, if any) set to the
// image's count of zones.
int closeTable(int fd, const Sf2Layout& layout, Sf2Table table, std::vector<uint8_t>* tables, int bagAt = -1,
               Sf2Table bags = Sf2Pbag) {
    std::vector<uint8_t> last;
    if (!readRecords(fd, layout, table, layout.tableRecords[table] - 1, 1, &last)) return 0;
    if (bagAt >= 0) put16(&last[(size_t)bagAt], (uint32_t)(tables[bags].size() / 4));
    tables[table].insert(tables[table].end(), last.begin(), last.end());
    return 1;
}

// The closing bag of a zone table: where the generators and modulators end.
void closeBags(Sf2Table bag, Sf2Table gen, Sf2Table mod, std::vector<uint8_t>* tables) {
    uint8_t closing[4];
    put16(closing, (uint32_t)(tables[gen].size() / 4));
    put16(closing + 2, (uint32_t)(tables[mod].size() / 10));
    tables[bag].insert(tables[bag].end(), closing, closing + 4);
}

// Old record numbers to new ones, given in the order first asked for; -1 for
// a number past the table's end.
struct Renumbering {
    std::vector<int> newNumber;
    std::vector<uint32_t> used;  // old numbers, by new number
};

int renumber(Renumbering* r, uint32_t old) {
    if (old >= r->newNumber.size()) return -1;
    if (r->newNumber[old] < 0) {
        r->newNumber[old] = (int)r->used.size();
        r->used.push_back(old);
    }
    return r->newNumber[old];
}

// One preset or instrument header, its zone number renumbered, and its zones.
template <typename Remap>
int copyHeader(int fd, const Sf2Layout& layout, const ZoneTables& z, const uint8_t* record,
               std::vector<uint8_t>* tables, Remap remap) {
    size_t at = tables[z.header].size();
    tables[z.header].insert(tables[z.header].end(), record, record + kRecordBytes[z.header]);
    put16(&tables[z.header][at + z.bagAt], (uint32_t)(tables[z.bag].size() / 4));
    // The next record's zone number ends this one's zones; the caller's
    // records include the table's closing one.
    return copyZones(fd, layout, z, get16(record + z.bagAt), get16(record + kRecordBytes[z.header] + z.bagAt), tables,
                     remap);
}

// The closing records of a header table and of its zone tables.
int closeHeaders(int fd, const Sf2Layout& layout, const ZoneTables& z, std::vector<uint8_t>* tables) {
    if (!closeTable(fd, layout, z.header, tables, z.bagAt, z.bag)) return 0;
    closeBags(z.bag, z.gen, z.mod, tables);
    return closeTable(fd, layout, z.mod, tables) && closeTable(fd, layout, z.gen, tables);
}

}  // namespace

int sf2ReadLayout(int fd, Sf2Layout* layout) {
    struct stat file;
    uint8_t head[12];
    if (fstat(fd, &file) != 0 || !readAt(fd, 0, head, 12) || memcmp(head, "RIFF", 4) != 0 ||
        memcmp(head + 8, "sfbk", 4) != 0)
        return 0;
    int64_t end = 8 + (int64_t)get32(head + 4);
    if (end > file.st_size) return 0;
    *layout = Sf2Layout{};
    for (int64_t at = 12; at + 12 <= end;) {
        uint8_t chunk[12];
        if (!readAt(fd, at, chunk, 12)) return 0;
        int64_t size = get32(chunk + 4);
        int64_t next = at + 8 + size + (size & 1);
        if (next > end) return 0;
        if (memcmp(chunk, "LIST", 4) == 0 && size >= 4 && memcmp(chunk + 8, "pdta", 4) == 0) {
            layout->presetDataAt = at;
            return next == end && readTables(fd, at + 12, at + 8 + size, layout);
        }
        at = next;
    }
    return 0;
}

int sf2HasPreset(int fd, const Sf2Layout& layout, int bank, int program) {
    std::vector<uint8_t> presets;
    if (!readRecords(fd, layout, Sf2Phdr, 0, layout.tableRecords[Sf2Phdr] - 1, &presets)) return 0;
    for (size_t at = 0; at < presets.size(); at += kRecordBytes[Sf2Phdr])
        if (get16(&presets[at + kPresetBankAt]) == bank && get16(&presets[at + kPresetProgramAt]) == program) return 1;
    return 0;
}

int sf2PresetData(int fd, const Sf2Layout& layout, int bank, int program, std::vector<uint8_t>* out) {
    std::vector<uint8_t> tables[Sf2TableCount];
    std::vector<uint8_t> presets, instruments, samples;
    uint32_t presetCount = layout.tableRecords[Sf2Phdr] - 1;
    uint32_t instrumentCount = layout.tableRecords[Sf2Inst] - 1;
    uint32_t sampleCount = layout.tableRecords[Sf2Shdr] - 1;
    if (!readRecords(fd, layout, Sf2Phdr, 0, presetCount + 1, &presets) ||
        !readRecords(fd, layout, Sf2Inst, 0, instrumentCount + 1, &instruments) ||
        !readRecords(fd, layout, Sf2Shdr, 0, sampleCount + 1, &samples))
        return 0;

    // The preset, each instrument and sample numbered in the order they are
    // first met.
    Renumbering instrumentNumbers{std::vector<int>(instrumentCount, -1), {}};
    Renumbering sampleNumbers{std::vector<int>(sampleCount, -1), {}};
    std::vector<uint32_t>& instrumentsUsed = instrumentNumbers.used;
    std::vector<uint32_t>& samplesUsed = sampleNumbers.used;
    auto instrumentOf = [&](uint32_t old) { return renumber(&instrumentNumbers, old); };
    auto sampleOf = [&](uint32_t old) { return renumber(&sampleNumbers, old); };
    const ZoneTables presetZones = {Sf2Phdr, Sf2Pbag, Sf2Pmod, Sf2Pgen, kPresetBagAt, kGenInstrument};
    const ZoneTables instrumentZones = {Sf2Inst, Sf2Ibag, Sf2Imod, Sf2Igen, kInstrumentBagAt, kGenSampleId};
    for (uint32_t p = 0; p < presetCount; ++p) {
        const uint8_t* preset = &presets[p * kRecordBytes[Sf2Phdr]];
        if (get16(preset + kPresetBankAt) != bank || get16(preset + kPresetProgramAt) != program) continue;
        if (!copyHeader(fd, layout, presetZones, preset, tables, instrumentOf)) return 0;
    }
    if (!closeHeaders(fd, layout, presetZones, tables)) return 0;
    for (uint32_t old : instrumentsUsed)
        if (!copyHeader(fd, layout, instrumentZones, &instruments[old * kRecordBytes[Sf2Inst]], tables, sampleOf))
            return 0;
    if (!closeHeaders(fd, layout, instrumentZones, tables)) return 0;

    // A stereo sample's partner comes along, so that every link stays one:
    // only its header (FluidSynth reads the samples that zones play).
    for (size_t i = 0; i < samplesUsed.size(); ++i) {
        const uint8_t* sample = &samples[samplesUsed[i] * kRecordBytes[Sf2Shdr]];
        if (get16(sample + kSampleTypeAt) & kLinkedSampleTypes) sampleOf(get16(sample + kSampleLinkAt));
    }
    for (uint32_t old : samplesUsed) {
        size_t at = tables[Sf2Shdr].size();
        const uint8_t* sample = &samples[old * kRecordBytes[Sf2Shdr]];
        tables[Sf2Shdr].insert(tables[Sf2Shdr].end(), sample, sample + kRecordBytes[Sf2Shdr]);
        uint32_t link = get16(sample + kSampleLinkAt);
        put16(&tables[Sf2Shdr][at + kSampleLinkAt],
              link < sampleCount && sampleNumbers.newNumber[link] >= 0 ? (uint32_t)sampleNumbers.newNumber[link] : 0);
    }
    if (!closeTable(fd, layout, Sf2Shdr, tables)) return 0;

    out->assign({'L', 'I', 'S', 'T', 0, 0, 0, 0, 'p', 'd', 't', 'a'});
    for (int t = 0; t < Sf2TableCount; ++t) {
        uint8_t head[8];
        memcpy(head, kTableIds[t], 4);
        put32(head + 4, (uint32_t)tables[t].size());
        out->insert(out->end(), head, head + 8);
        out->insert(out->end(), tables[t].begin(), tables[t].end());
    }
    put32(out->data() + 4, (uint32_t)(out->size() - 8));
    return 1;
}

int64_t sf2ImageSize(const Sf2Layout& layout, const std::vector<uint8_t>& presetData) {
    return layout.presetDataAt + (int64_t)presetData.size();
}

int sf2ImageRead(int fd, const Sf2Layout& layout, const std::vector<uint8_t>& presetData, int64_t at, uint8_t* out,
                 size_t count) {
    int64_t size = sf2ImageSize(layout, presetData);
    if (at < 0 || at > size || (int64_t)count > size - at) return 0;
    // The file's bytes before its preset data, with the RIFF chunk's size the image's.
    size_t fromFile =
        at < layout.presetDataAt ? (size_t)std::min<int64_t>((int64_t)count, layout.presetDataAt - at) : 0;
    if (fromFile && !readAt(fd, at, out, fromFile)) return 0;
    uint8_t riffSize[4];
    put32(riffSize, (uint32_t)(size - 8));
    for (int64_t b = std::max<int64_t>(at, 4); b < std::min<int64_t>(at + (int64_t)fromFile, 8); ++b)
        out[b - at] = riffSize[b - 4];
    if (count > fromFile)
        memcpy(out + fromFile, presetData.data() + (at + (int64_t)fromFile - layout.presetDataAt), count - fromFile);
    return 1;
}
