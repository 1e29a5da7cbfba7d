// The image of a SoundFont 2 file with one of its presets: on a small font
// whose presets share an instrument and a stereo pair of samples, each
// preset's image must hold that preset alone, playing the same instruments and
// samples (with the same generators, modulators and stereo links) as in the
// file, the file's own bytes before it; a damaged file is refused, not read
// past its tables.
#include "platform/desktop/music_module/sf2_preset_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One generator as the tables store it, four bytes: the operator, then its amount. Whether the
// amount is an index or a plain value depends on the operator.
struct Gen {
    uint16_t oper, amount;
};
// A zone names an instrument (in a preset) or a sample (in an instrument) through its last
// generator. A first zone without such a generator is a global zone, as in "Piano" and "Piano I"
// below.
struct Zone {
    std::vector<Gen> gens;
    int mods;  // modulators, each telling the zone's place apart
};

// Generator numbers of the SoundFont 2 format. The first two carry indexes into the instrument and
// sample tables; the other two carry plain values that must come through unchanged.
constexpr uint16_t kInstrument = 41, kSampleId = 53, kPan = 17, kKeyRange = 43;

// Little-endian, as RIFF has it. Higher bits are dropped silently, so values passed here must fit
// in 16 bits.
void add16(Bytes& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
void add32(Bytes& b, uint32_t v) {
    add16(b, v & 0xFFFF);
    add16(b, v >> 16);
}
// Copies at most 19 characters into a zeroed field, so the 20 bytes end in a zero and the padding
// is zero too.
void addName(Bytes& b, const std::string& name) {
    char field[20] = {};
    strncpy(field, name.c_str(), sizeof field - 1);
    b.insert(b.end(), field, field + 20);
}
// Assembled byte by byte, so the pointer needs no alignment and the host's byte order does not
// matter.
uint16_t get16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return (uint32_t)get16(p) | (uint32_t)get16(p + 2) << 16; }

// The nine tables of a font's preset data, written as the file has them.
struct Tables {
    // Raw bytes per table, indexed by Sf2Table. A record's index is the table's size divided by
    // its record size, which is how the methods below work out every link they write.
    Bytes t[Sf2TableCount];
    int modTag = 0;

    // Appends zones to either the preset or the instrument tables. A bag holds just the first
    // generator and modulator of its zone; the zone ends where the next bag starts. The two
    // indexes must therefore be taken before the zone's own records are added.
    void zones(Sf2Table bag, Sf2Table gen, Sf2Table mod, const std::vector<Zone>& zones) {
        for (const Zone& z : zones) {
            add16(t[bag], (uint32_t)(t[gen].size() / 4));
            add16(t[bag], (uint32_t)(t[mod].size() / 10));
            for (const Gen& g : z.gens) {
                add16(t[gen], g.oper);
                add16(t[gen], g.amount);
            }
            // The five 16-bit fields of a 10-byte modulator get consecutive tags. The counter runs
            // on over presets and instruments alike, so the first fields read 1, 6, 11 and so on,
            // and a modulator attached to the wrong zone shows up in the description.
            for (int m = 0; m < z.mods; ++m)
                for (int field = 0; field < 5; ++field) add16(t[mod], (uint32_t)(++modTag));
        }
    }
    void preset(const std::string& name, int bank, int program, const std::vector<Zone>& z) {
        addName(t[Sf2Phdr], name);
        add16(t[Sf2Phdr], (uint32_t)program);
        add16(t[Sf2Phdr], (uint32_t)bank);
        // The bag count before zones() runs is the index of this preset's first bag. The previous
        // preset's zones end here as well.
        add16(t[Sf2Phdr], (uint32_t)(t[Sf2Pbag].size() / 4));
        // Twelve zero bytes fill the header up to its 38: 20 for the name, 6 for the three numbers
        // above, 12 here.
        for (int i = 0; i < 3; ++i) add32(t[Sf2Phdr], 0);
        zones(Sf2Pbag, Sf2Pgen, Sf2Pmod, z);
    }
    void instrument(const std::string& name, const std::vector<Zone>& z) {
        addName(t[Sf2Inst], name);
        add16(t[Sf2Inst], (uint32_t)(t[Sf2Ibag].size() / 4));
        zones(Sf2Ibag, Sf2Igen, Sf2Imod, z);
    }
    void sample(const std::string& name, uint32_t start, uint16_t link, uint16_t type) {
        addName(t[Sf2Shdr], name);
        // Start, end, loop start, loop end and rate. With the name they take 40 bytes, which puts
        // the link at offset 42 and the type at 44, where describeZones reads them.
        for (uint32_t v : {start, start + 10, start + 2, start + 8, 44100u}) add32(t[Sf2Shdr], v);
        t[Sf2Shdr].push_back(60);
        t[Sf2Shdr].push_back(0);
        add16(t[Sf2Shdr], link);
        add16(t[Sf2Shdr], type);
    }
    // The closing records.
    void close() {
        // Without zones, this header holds just the index of the bag added next, which ends the
        // last real preset. Nothing may be added to the tables after close().
        preset("EOP", 0, 0, {});
        // The closing bag ends the last zone, so its indexes must be the counts of real generators
        // and modulators. It is written before the blank records are appended, or the last zone
        // would take those in.
        add16(t[Sf2Pbag], (uint32_t)(t[Sf2Pgen].size() / 4));
        add16(t[Sf2Pbag], (uint32_t)(t[Sf2Pmod].size() / 10));
        t[Sf2Pmod].resize(t[Sf2Pmod].size() + 10);
        t[Sf2Pgen].resize(t[Sf2Pgen].size() + 4);
        instrument("EOI", {});
        add16(t[Sf2Ibag], (uint32_t)(t[Sf2Igen].size() / 4));
        add16(t[Sf2Ibag], (uint32_t)(t[Sf2Imod].size() / 10));
        t[Sf2Imod].resize(t[Sf2Imod].size() + 10);
        t[Sf2Igen].resize(t[Sf2Igen].size() + 4);
        sample("EOS", 0, 0, 0);
    }
};

// The size counts the data without the 8-byte header. No pad byte is added: the undamaged tables
// have records of even size, so their chunks stay aligned as RIFF wants.
Bytes chunk(const char* id, const Bytes& data) {
    Bytes out(id, id + 4);
    add32(out, (uint32_t)data.size());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
Bytes list(const char* type, const std::vector<Bytes>& chunks) {
    Bytes data(type, type + 4);
    for (const Bytes& c : chunks) data.insert(data.end(), c.begin(), c.end());
    return chunk("LIST", data);
}
// Must stand in the order of Sf2Table, because presetList pairs names and tables by index.
const char* const kIds[Sf2TableCount] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};

Bytes presetList(const Tables& tables) {
    std::vector<Bytes> chunks;
    for (int t = 0; t < Sf2TableCount; ++t) chunks.push_back(chunk(kIds[t], tables.t[t]));
    return list("pdta", chunks);
}

Bytes riff(const std::vector<Bytes>& lists) {
    Bytes data = {'s', 'f', 'b', 'k'};
    for (const Bytes& l : lists) data.insert(data.end(), l.begin(), l.end());
    return chunk("RIFF", data);
}

Bytes fontFile(const Tables& tables) {
    Bytes version;
    add16(version, 2);
    add16(version, 1);
    // 200 bytes are 100 points of 16 bits, enough for the last sample, which ends at 36 + 10 = 46.
    Bytes samples(200, 0x11);
    return riff({list("INFO", {chunk("ifil", version)}), list("sdta", {chunk("smpl", samples)}), presetList(tables)});
}

// The piano and the strings share an instrument and its stereo pair.
Tables smallFont() {
    Tables f;
    f.preset("Piano", 0, 0, {{{{kPan, 100}}, 1}, {{{kKeyRange, 0x7F00}, {kInstrument, 0}}, 2}});
    f.preset("Kit", 128, 0, {{{{kInstrument, 1}}, 0}});
    f.preset("Strings", 0, 48, {{{{kInstrument, 2}}, 1}, {{{kPan, 7}, {kInstrument, 0}}, 0}});
    f.preset("Strings 2", 8, 48, {{{{kInstrument, 2}}, 0}});
    f.instrument("Piano I", {{{{kPan, 5}}, 1}, {{{kSampleId, 0}}, 0}, {{{kSampleId, 1}}, 1}});
    f.instrument("Kit I", {{{{kSampleId, 2}}, 0}});
    // Plays sample 1, just the right half of the piano's pair. An image of "Strings 2" must then
    // fetch "Piano L" through the link, giving 3 samples though the instrument names 2.
    f.instrument("Strings I", {{{{kSampleId, 3}}, 2}, {{{kSampleId, 1}}, 0}});
    f.sample("Piano L", 0, 1, 4);
    f.sample("Piano R", 12, 0, 2);
    f.sample("Kick", 24, 0, 1);
    // A mono sample (type 1) whose link field still points at "Kick". The link must not be
    // followed: the expected count of 3 samples for 0:48 and 8:48 leaves the kick out.
    f.sample("Strings", 36, 2, 1);
    f.close();
    return f;
}

// A temporary file that goes away when closed. The code under test reads through the descriptor,
// past stdio's buffer, hence the flush after writing.
struct File {
    FILE* f = tmpfile();
    explicit File(const Bytes& bytes) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fflush(f);
    }
    ~File() { fclose(f); }
    int fd() const { return fileno(f); }
};

// Reads a whole image through sf2ImageRead.
Bytes wholeImage(const File& file, const Sf2Layout& layout, const Bytes& presetData) {
    Bytes image((size_t)sf2ImageSize(layout, presetData));
    EXPECT_EQ(sf2ImageRead(file.fd(), layout, presetData, 0, image.data(), image.size()), 1);
    return image;
}

// The tables of a file or image in memory.
struct Parsed {
    const uint8_t* t[Sf2TableCount] = {};
    uint32_t n[Sf2TableCount] = {};
    const uint8_t* rec(int table, uint32_t i, uint32_t size) const { return t[table] + (size_t)i * size; }
};
// Finds the tables with sf2ReadLayout itself, so an image passed here must also be a well-formed
// font. The result points into the caller's bytes, which must outlive it; the temporary file
// serves for the layout alone.
Parsed parse(const Bytes& file) {
    Parsed p;
    Sf2Layout layout;
    File f(file);
    EXPECT_EQ(sf2ReadLayout(f.fd(), &layout), 1);
    const uint32_t sizes[Sf2TableCount] = {38, 4, 10, 4, 22, 4, 10, 4, 46};
    for (int t = 0; t < Sf2TableCount; ++t) {
        p.t[t] = file.data() + layout.tableAt[t];
        p.n[t] = layout.tableRecords[t];
        // The four bytes before a table are its chunk's size, which must be exactly the record
        // count, closing record included, times the record size.
        EXPECT_EQ(get32(file.data() + layout.tableAt[t] - 4), p.n[t] * sizes[t]);
    }
    return p;
}

// Bounded by the field's 20 bytes, as a name that fills it has no closing zero.
std::string name(const uint8_t* record) { return std::string((const char*)record, strnlen((const char*)record, 20)); }

// A zone's generators and modulators, the instrument or sample it names by
// name, then what that instrument's zones play, the samples with their links.
std::string describeZones(const Parsed& p, int bag, int gen, int mod, uint32_t first, uint32_t end, bool preset) {
    std::string out;
    for (uint32_t z = first; z < end; ++z) {
        out += "[";
        for (uint32_t g = get16(p.rec(bag, z, 4)); g < get16(p.rec(bag, z + 1, 4)); ++g) {
            uint16_t oper = get16(p.rec(gen, g, 4)), amount = get16(p.rec(gen, g, 4) + 2);
            out += ' ';
            if (preset && oper == kInstrument) {
                const uint8_t* inst = p.rec(Sf2Inst, amount, 22);
                out += name(inst);
                out += '{';
                // The instrument's zones end at the first bag of the next 22-byte record. For the
                // last instrument that is the closing record.
                out += describeZones(p, Sf2Ibag, Sf2Igen, Sf2Imod, get16(inst + 20), get16(inst + 22 + 20), false);
                out += '}';
            } else if (!preset && oper == kSampleId) {
                const uint8_t* s = p.rec(Sf2Shdr, amount, 46);
                out += name(s);
                out += " at ";
                out += std::to_string(get32(s + 20));
                out += " linked to ";
                // Type 1 is mono and its link is ignored; for other types the partner's name shows
                // that the link was renumbered to the right sample.
                out += get16(s + 44) == 1 ? std::string("-") : name(p.rec(Sf2Shdr, get16(s + 42), 46));
            } else {
                out += std::to_string(oper);
                out += '=';
                out += std::to_string(amount);
            }
        }
        for (uint32_t m = get16(p.rec(bag, z, 4) + 2); m < get16(p.rec(bag, z + 1, 4) + 2); ++m)
            out += " mod" + std::to_string(get16(p.rec(mod, m, 10)));
        out += " ]";
    }
    return out;
}

std::string describePresets(const Parsed& p) {
    std::string out;
    // Leaves out the closing header, which is read just as the end of the last preset's zones.
    // Writing i + 1 < n also keeps an empty table from wrapping below zero.
    for (uint32_t i = 0; i + 1 < p.n[Sf2Phdr]; ++i) {
        const uint8_t* h = p.rec(Sf2Phdr, i, 38);
        out += name(h);
        out += ' ';
        out += std::to_string(get16(h + 22));
        out += ':';
        out += std::to_string(get16(h + 20));
        out += describeZones(p, Sf2Pbag, Sf2Pgen, Sf2Pmod, get16(h + 24), get16(h + 38 + 24), true);
        out += '\n';
    }
    return out;
}

// The file's description of the presets of that bank and program alone.
std::string describeInFile(const Parsed& p, int bank, int program) {
    std::string out;
    std::string all = describePresets(p);
    size_t at = 0;
    for (uint32_t i = 0; i + 1 < p.n[Sf2Phdr]; ++i) {
        size_t end = all.find('\n', at) + 1;
        const uint8_t* h = p.rec(Sf2Phdr, i, 38);
        if (get16(h + 22) == bank && get16(h + 20) == program) out += all.substr(at, end - at);
        at = end;
    }
    return out;
}

TEST(PlatformSf2PresetImage, EachPresetsImageHoldsThatPresetAsTheFileHasIt) {
    struct Case {
        int bank, program;
        uint32_t instruments, samples;  // in the image
    };
    const Case cases[] = {
        {0, 0, 1, 2},    // its global zones kept, the stereo pair linked to each other
        {128, 0, 1, 1},  // the same program in the drum bank
        {0, 48, 2, 3},   // the piano's instrument too, and a sample both instruments play
        {8, 48, 1, 3},   // bank 8 of the same program: the pair's other half comes along
        {0, 7, 0, 0},    // none: only the closing records
    };
    Bytes file = fontFile(smallFont());
    Parsed original = parse(file);
    File f(file);
    Sf2Layout layout;
    ASSERT_EQ(sf2ReadLayout(f.fd(), &layout), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bank) + ":" + std::to_string(c.program));
        EXPECT_EQ(sf2HasPreset(f.fd(), layout, c.bank, c.program), c.instruments > 0 ? 1 : 0);
        Bytes presetData;
        ASSERT_EQ(sf2PresetData(f.fd(), layout, c.bank, c.program, &presetData), 1);
        Bytes image = wholeImage(f, layout, presetData);
        Parsed p = parse(image);
        EXPECT_EQ(describePresets(p), describeInFile(original, c.bank, c.program));
        EXPECT_EQ(p.n[Sf2Phdr], c.instruments > 0 ? 2u : 1u);
        // One more than the instruments expected, for the closing record; the samples are counted
        // the same way.
        EXPECT_EQ(p.n[Sf2Inst], c.instruments + 1);
        EXPECT_EQ(p.n[Sf2Shdr], c.samples + 1);
        EXPECT_EQ(name(p.rec(Sf2Phdr, p.n[Sf2Phdr] - 1, 38)), "EOP");
        // The file's bytes before its preset data, the RIFF size the image's.
        EXPECT_EQ(get32(image.data() + 4), image.size() - 8);
        // Starts at byte 8 because bytes 4 to 7 hold the RIFF size, which differs between file and
        // image when their preset data differ in length.
        EXPECT_TRUE(std::equal(file.begin() + 8, file.begin() + layout.presetDataAt, image.begin() + 8));
        uint8_t past;
        // Even a single byte past the image's end must be refused, not cut short to an empty read.
        EXPECT_EQ(sf2ImageRead(f.fd(), layout, presetData, (int64_t)image.size(), &past, 1), 0);
    }
}

TEST(PlatformSf2PresetImage, ReadsAcrossThePresetDatasStart) {
    Bytes file = fontFile(smallFont());
    File f(file);
    Sf2Layout layout;
    ASSERT_EQ(sf2ReadLayout(f.fd(), &layout), 1);
    Bytes presetData;
    ASSERT_EQ(sf2PresetData(f.fd(), layout, 0, 48, &presetData), 1);
    Bytes whole = wholeImage(f, layout, presetData);
    // The first three starts take in the RIFF size field at bytes 4 to 7 whole or, from 6, just
    // its second half. The fourth joins 3 bytes of the file to 13 of the preset data, and the last
    // lies wholly in the preset data.
    for (int64_t at : {(int64_t)0, (int64_t)2, (int64_t)6, layout.presetDataAt - 3, layout.presetDataAt}) {
        Bytes part(16);
        ASSERT_EQ(sf2ImageRead(f.fd(), layout, presetData, at, part.data(), part.size()), 1);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + at)) << "from " << at;
    }
}

TEST(PlatformSf2PresetImage, RefusesADamagedFile) {
    struct Case {
        const char* damage;
        void (*apply)(Tables&, std::vector<Bytes>& lists);
        // Faults in the chunks or table sizes show up in the layout. Bad indexes inside records
        // come to light when sf2PresetData follows them, so there the layout must still read.
        int layoutRead;  // 0: refused already by sf2ReadLayout
    };
    const Case cases[] = {
        {"a chunk after the preset data", [](Tables&, std::vector<Bytes>& lists) { lists.push_back(list("junk", {})); },
         0},
        {"no sample headers",
         [](Tables& t, std::vector<Bytes>& lists) {
             std::vector<Bytes> chunks;
             // Stops before Sf2Shdr, the last table, so the other eight are written intact.
             for (int i = 0; i < Sf2Shdr; ++i) chunks.push_back(chunk(kIds[i], t.t[i]));
             lists.back() = list("pdta", chunks);
         },
         0},
        {"a table cut inside a record",
         [](Tables& t, std::vector<Bytes>& lists) {
             t.t[Sf2Igen].pop_back();
             lists.back() = presetList(t);
         },
         0},
        {"a preset's zones past the bag table",
         [](Tables& t, std::vector<Bytes>& lists) {
             // Header 3 is "Strings 2". Its first bag was 5, so "Strings" would now run from bag 3
             // to 200, while the table has 7 bags.
             t.t[Sf2Phdr][3 * 38 + 24] = 200;  // the next preset's first bag ends the strings'
             lists.back() = presetList(t);
         },
         1},
        {"a zone naming an instrument past the table",
         [](Tables& t, std::vector<Bytes>& lists) {
             // Preset generators count 3 for the piano and 1 for the kit, so number 4 is the
             // strings' first; + 2 reaches the amount. Index 9 lies past the 4 instrument records.
             t.t[Sf2Pgen][4 * 4 + 2] = 9;  // the strings' first zone
             lists.back() = presetList(t);
         },
         1},
        {"a zone naming a sample past the table",
         [](Tables& t, std::vector<Bytes>& lists) {
             t.t[Sf2Igen][4 * 4 + 2] = 9;  // the strings instrument's first zone
             lists.back() = presetList(t);
         },
         1},
        {"zones whose generators run backwards",
         [](Tables& t, std::vector<Bytes>& lists) {
             // Bag 3 starts at generator 4 and bag 4 now at 0, so the first zone would span 4 to
             // 0.
             t.t[Sf2Pbag][4 * 4] = 0;  // the strings' second zone starts before its first
             lists.back() = presetList(t);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Tables t = smallFont();
        Bytes version = {2, 0, 1, 0};
        // The lists are already serialized copies, so a case that changes the tables must rebuild
        // the last list, as those above do; the preset list has to stay last here.
        std::vector<Bytes> lists = {list("INFO", {chunk("ifil", version)}), list("sdta", {chunk("smpl", Bytes(200))}),
                                    presetList(t)};
        c.apply(t, lists);
        File f(riff(lists));
        Sf2Layout layout;
        ASSERT_EQ(sf2ReadLayout(f.fd(), &layout), c.layoutRead);
        if (!c.layoutRead) continue;
        Bytes presetData;
        // Asks for 0:48 because the damaged records all lie on the path from that preset to its
        // samples.
        EXPECT_EQ(sf2PresetData(f.fd(), layout, 0, 48, &presetData), 0);
    }
    File notAFont(Bytes(64, 'x'));
    Sf2Layout layout;
    EXPECT_EQ(sf2ReadLayout(notAFont.fd(), &layout), 0);
}

}  // namespace
