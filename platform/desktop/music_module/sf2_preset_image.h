// A SoundFont 2 file as it would be if it held only one of its presets: the
// file's own bytes up to its preset data (the sample data among them, at the
// same offsets), then preset data of its own with only the preset of that
// bank and program, the instruments it plays and the samples those use,
// renumbered. FluidSynth reads such an image as it reads the file, and keeps
// a few kilobytes of presets where the whole font's take megabytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The nine tables of the preset data, in the order the file has them.
enum Sf2Table { Sf2Phdr, Sf2Pbag, Sf2Pmod, Sf2Pgen, Sf2Inst, Sf2Ibag, Sf2Imod, Sf2Igen, Sf2Shdr, Sf2TableCount };

struct Sf2Layout {
    int64_t presetDataAt;                  // the "pdta" LIST chunk, the file's last
    int64_t tableAt[Sf2TableCount];        // each table's first record
    uint32_t tableRecords[Sf2TableCount];  // its records, the closing one included
};

// Reads where the tables of the SoundFont 2 file open on fd lie: 1, or 0 when
// it is not a SoundFont 2 file whose preset data comes last, whole.
int sf2ReadLayout(int fd, Sf2Layout* layout);

// Whether the file has a preset of that bank and program: 1 or 0.
int sf2HasPreset(int fd, const Sf2Layout& layout, int bank, int program);
// The preset data of the image for that bank and program: the whole "pdta"
// LIST chunk, into *out. 1 done; 0 when the file cannot be read or a table
// refers past another's end. (Should the file have the preset twice, both are
// kept, in its order.)
int sf2PresetData(int fd, const Sf2Layout& layout, int bank, int program, std::vector<uint8_t>* out);

// The image's size, and `count` bytes of it from `at`: 1 done, 0 past its end
// or when the file cannot be read.
int64_t sf2ImageSize(const Sf2Layout& layout, const std::vector<uint8_t>& presetData);
int sf2ImageRead(int fd, const Sf2Layout& layout, const std::vector<uint8_t>& presetData, int64_t at, uint8_t* out,
                 size_t count);
