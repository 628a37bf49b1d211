// WAV decoding of every supported layout, rejection of broken files, and the 16-bit writer.
#include "engine/audio/wav_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, the order RIFF uses for its numbers, whatever the host's own order is: 0xFFFE
// goes out as FE FF.
void PutU16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Same order over four bytes. The cast keeps the low eight bits of each shifted value, so 1000
// (0x3E8) becomes E8 03 00 00.
void PutU32(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The array reference accepts only a four-character literal plus its terminator, and id + 4 leaves
// the terminator out. The size field counts the payload without the pad byte: the five-byte LIST
// payload below says 5 but takes 14 bytes with its header and pad.
Bytes Chunk(const char (&id)[5], const Bytes& payload, bool pad = true) {
    Bytes out(id, id + 4);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    if (pad && payload.size() % 2 == 1) out.push_back(0);
    return out;
}

// Writes the size it is given instead of the payload's own, so a header can promise bytes that do
// not follow. It adds no pad byte either.
Bytes ChunkClaiming(const char (&id)[5], std::uint32_t claimedSize, const Bytes& payload) {
    Bytes out(id, id + 4);
    PutU32(out, claimedSize);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// The 16 bytes that a plain fmt chunk holds. Block align and byte rate are derived from the other
// arguments, so a test that wants them inconsistent has to patch the result. Block align sits at
// offset 12, after code (2), channels (2), rate (4) and byte rate (4). Two 16-bit channels give 2
// * 16 / 8 = 4.
Bytes FmtPayload(std::uint16_t code, std::uint16_t channels, std::uint32_t rate,
                 std::uint16_t bits) {
    Bytes out;
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    PutU16(out, code);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * align);
    PutU16(out, align);
    PutU16(out, bits);
    return out;
}

Bytes Fmt(std::uint16_t code, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    return Chunk("fmt ", FmtPayload(code, channels, rate, bits));
}

// WAVE_FORMAT_EXTENSIBLE wrapping `subCode` in the first bytes of its sub-format GUID.
Bytes FmtExtensible(std::uint16_t subCode, std::uint16_t channels, std::uint16_t bits) {
    // The outer code only says that the real one is in the sub-format. With the fields added
    // below, the payload grows from 16 to 40 bytes: 2 + 2 + 4 + 2 + 14 more.
    Bytes payload = FmtPayload(0xFFFE, channels, 44100, bits);
    PutU16(payload, 22);    // cbSize
    PutU16(payload, bits);  // valid bits
    PutU32(payload, 0);     // channel mask
    PutU16(payload, subCode);
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    payload.insert(payload.end(), guidTail, guidTail + 14);
    return Chunk("fmt ", payload);
}

// The RIFF size covers the WAVE tag and the chunks, but not the eight bytes of id and size before
// them. The chunks are joined as given, so each must already carry its own padding.
Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes out = {'R', 'I', 'F', 'F'};
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes FloatBytes(const std::vector<float>& values) {
    Bytes out;
    for (const float v : values) {
        // Copying the bit pattern keeps NaN and infinities intact, and PutU32 then fixes the byte
        // order.
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        PutU32(out, bits);
    }
    return out;
}

// The prefix keeps these files apart from those of other tests that use the same temporary
// directory.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / ("wav_codec_test_" + name);
}

// `expected` is interleaved: in stereo, left and right of the first frame, then left and right of
// the next.
struct FormatCase {
    const char* name;
    Bytes fmtChunk;
    Bytes data;
    int channels;
    std::vector<float> expected;
};

TEST(WavCodec, DecodesEverySupportedSampleFormat) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<FormatCase> cases = {
        {"pcm8",
         Fmt(1, 1, 22050, 8),
         {0x00, 0x80, 0xFF, 0xC0},
         1,
         {-1.0f, 0.0f, 127.0f / 128.0f, 0.5f}},
        {"pcm16",
         Fmt(1, 1, 22050, 16),
         {0x00, 0x80, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0xC0},
         1,
         {-1.0f, 0.0f, 32767.0f / 32768.0f, -0.5f}},
        {"pcm24",
         Fmt(1, 1, 22050, 24),
         {0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x40},
         1,
         {-1.0f, -1.0f / 8388608.0f, 0.5f}},
        {"pcm32",
         Fmt(1, 1, 22050, 32),
         {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40},
         1,
         {-1.0f, 0.5f}},
        {"float32 clamps and drops non-finite",
         Fmt(3, 1, 22050, 32),
         FloatBytes({0.25f, -0.75f, 2.0f, nan}),
         1,
         {0.25f, -0.75f, 1.0f, 0.0f}},
        {"stereo pcm16 keeps left-right order",
         Fmt(1, 2, 22050, 16),
         {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0xE0},
         2,
         {0.5f, -0.5f, 0.25f, -0.25f}},
        {"extensible pcm16", FmtExtensible(1, 1, 16), {0x00, 0x40}, 1, {0.5f}},
        {"extensible float32",
         FmtExtensible(3, 2, 32),
         FloatBytes({0.5f, -0.125f}),
         2,
         {0.5f, -0.125f}},
    };
    // Samples are compared exactly, with no tolerance. That works because the expected values are
    // fractions over powers of two, which a float holds without loss. In 8-bit data 0x80 is the
    // zero level, so 0xC0 gives (192 - 128) / 128 = 0.5, while the wider PCM sizes are signed and
    // 16-bit 0xC000 gives -16384 / 32768 = -0.5.
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto sound = engine::ParseWav(Riff({c.fmtChunk, Chunk("data", c.data)}), &error);
        // ASSERT rather than EXPECT, since the lines below dereference the result.
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->channels, c.channels);
        EXPECT_EQ(sound->samples, c.expected);
    }
}

TEST(WavCodec, SkipsForeignChunksAndHonoursPadding) {
    // An odd LIST chunk (with its pad byte) before fmt, a fact chunk between, data before fmt in
    // the second file, and a last odd chunk whose pad byte the writer left out.
    const Bytes list = Chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
    const Bytes fact = Chunk("fact", {3, 0, 0, 0});
    // Usable only as the last chunk: with the pad byte gone, a chunk after it would start at an
    // odd offset.
    const Bytes data8 = Chunk("data", {0x80, 0xC0, 0x40}, /*pad=*/false);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"extra chunks", Riff({list, Fmt(1, 1, 8000, 8), fact, data8})},
        {"data before fmt", Riff({Chunk("data", {0x80, 0xC0, 0x40}), list, Fmt(1, 1, 8000, 8)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto sound = engine::ParseWav(c.file, &error);
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->sampleRate, 8000);
        EXPECT_EQ(sound->samples, (std::vector<float>{0.0f, 0.5f, -0.5f}));
    }

    // A trailing partial frame is dropped rather than read past.
    const auto partial =
        engine::ParseWav(Riff({Fmt(1, 2, 8000, 16), Chunk("data", {0, 0x40, 0, 0xC0, 0, 0x40})}));
    // Six bytes of four-byte frames: one whole frame, 0x4000 and 0xC000, then two bytes that are
    // half of the next.
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->samples, (std::vector<float>{0.5f, -0.5f}));
}

TEST(WavCodec, RejectsMalformedFilesWithAReason) {
    const Bytes fmt16 = Fmt(1, 1, 44100, 16);
    const Bytes data16 = Chunk("data", {0, 0, 0, 0});
    Bytes badAlign = FmtPayload(1, 2, 44100, 16);
    // Only the low byte changes; FmtPayload put 4 here and the high byte is already 0.
    badAlign[12] = 2;  // says two bytes a frame for two 16-bit channels
    Bytes noRate = FmtPayload(1, 1, 0, 16);
    // Plain fields plus a zero extension size make 18 bytes. That passes the 16-byte minimum, so
    // it takes the separate check for the extensible layout to refuse it.
    Bytes shortExtensible = FmtPayload(0xFFFE, 1, 44100, 16);
    PutU16(shortExtensible, 0);

    // Each file breaks one thing and `reason` is a piece of the message expected for it. A file
    // refused by the wrong check therefore fails the test too.
    const struct {
        const char* name;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"empty file", {}, "truncated header"},
        {"truncated header", {'R', 'I', 'F', 'F', 36, 0, 0}, "truncated header"},
        {"not a WAVE", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE"},
        {"data chunk larger than the file",
         Riff({fmt16, ChunkClaiming("data", 1000, {0, 0, 0, 0})}), "'data' claims 1000"},
        {"fmt chunk larger than the file", Riff({ChunkClaiming("fmt ", 16, {1, 0, 1, 0})}),
         "'fmt ' claims 16"},
        {"fmt chunk too small", Riff({Chunk("fmt ", {1, 0, 1, 0}), data16}), "needs at least 16"},
        {"zero channels", Riff({Fmt(1, 0, 44100, 16), data16}), "channel count 0"},
        {"three channels", Riff({Fmt(1, 3, 44100, 16), data16}), "channel count 3"},
        {"unsupported format code", Riff({Fmt(2, 1, 44100, 4), data16}), "format code 2"},
        {"unsupported PCM size", Riff({Fmt(1, 1, 44100, 12), data16}), "PCM sample size 12"},
        {"double floats", Riff({Fmt(3, 1, 44100, 64), data16}), "float sample size 64"},
        {"zero sample rate", Riff({Chunk("fmt ", noRate), data16}), "sample rate 0"},
        {"block align mismatch", Riff({Chunk("fmt ", badAlign), data16}), "block align 2"},
        {"extensible fmt too short", Riff({Chunk("fmt ", shortExtensible), data16}),
         "needs at least 40"},
        {"no fmt chunk", Riff({data16}), "no fmt chunk"},
        {"no data chunk", Riff({fmt16, Chunk("LIST", {'I', 'N', 'F', 'O'})}), "no data chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message left from the case before cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(engine::ParseWav(c.file, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(WavCodec, TruncatedOrCorruptedFilesNeverReadOutOfBounds) {
    // Each case is parsed from an exactly sized buffer, so a sanitizer build sees any over-read.
    const Bytes file = Riff({Chunk("LIST", {'I', 'N', 'F', 'O'}), Fmt(1, 2, 44100, 16),
                             Chunk("data", {1, 0, 2, 0, 3, 0, 4, 0})});
    // The whole file has to parse first, or the rejected prefixes would prove nothing. Even the
    // longest prefix, 63 of 64 bytes, leaves a data chunk that claims 8 bytes with 7 present.
    ASSERT_TRUE(engine::ParseWav(file));
    for (std::size_t length = 0; length < file.size(); ++length) {
        const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        std::string error;
        EXPECT_FALSE(engine::ParseWav(prefix, &error)) << "prefix of " << length;
        EXPECT_FALSE(error.empty()) << "prefix of " << length;
    }
    // Every header byte (sizes, ids, format fields) forced to extremes: whatever the verdict,
    // a decoded sound is self-consistent.
    const std::size_t headerEnd = file.size() - 8;
    for (std::size_t at = 0; at < headerEnd; ++at) {
        // The typed braces make the list one of bytes; bare 0x00 and 0xFF would make it a list of
        // int.
        for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            Bytes corrupted = file;
            corrupted[at] = value;
            if (const auto sound = engine::ParseWav(corrupted)) {
                // This division needs a channel count other than 0. One of the corruptions writes
                // exactly that into the fmt chunk, so the parser has to refuse it before this
                // point.
                EXPECT_EQ(sound->samples.size() % static_cast<std::size_t>(sound->channels), 0u);
                // The intact file has eight data bytes of 16-bit samples, which is four. More
                // would mean that other bytes were decoded as sound.
                EXPECT_LE(sound->samples.size(), 4u) << "byte " << at;
            }
        }
    }
}

TEST(WavCodec, WriteThenReadRoundTripsWithRoundingAndClamping) {
    engine::SoundData sound;
    sound.sampleRate = 48000;
    sound.channels = 2;
    // One 16-bit level. 0.25 is level 8192, so 0.4 of a step above it rounds back to 8192 and 0.6
    // goes to 8193. On the negative side 0.6 goes to -8193, where cutting off the fraction would
    // give -8192.
    const float step = 1.0f / 32768.0f;
    sound.samples = {0.0f,
                     0.5f,
                     -0.5f,
                     0.25f + 0.4f * step,
                     0.25f + 0.6f * step,
                     -0.25f - 0.6f * step,
                     1.5f,
                     -2.0f,
                     std::numeric_limits<float>::quiet_NaN(),
                     1.0f};
    // The positive end is 32767 steps, not 1.0, because a signed 16-bit value has no 32768. Both
    // 1.5 and 1.0 come back as that, while -2.0 reaches a full -1.0 and NaN becomes silence.
    const std::vector<float> expected = {0.0f,         0.5f,           -0.5f,           0.25f,
                                         0.25f + step, -0.25f - step,  32767.0f * step, -1.0f,
                                         0.0f,         32767.0f * step};

    const auto path = TempPath("round_trip.wav");
    ASSERT_TRUE(engine::WriteWav16(path, sound));
    // The 44 bytes are 12 of RIFF header, 24 of fmt chunk and 8 of data header. Ten samples add
    // 20, so the file has 64.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + sound.samples.size() * 2);
    std::string error;
    const auto read = engine::ReadWav(path, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->sampleRate, 48000);
    EXPECT_EQ(read->channels, 2);
    EXPECT_EQ(read->samples, expected);
    // Duration counts frames: ten samples in two channels are five.
    EXPECT_DOUBLE_EQ(read->DurationSeconds(), 5.0 / 48000.0);
    std::filesystem::remove(path);
}

TEST(WavCodec, WriterRefusesSoundsItCannotEncode) {
    const auto path = TempPath("refused.wav");
    // The braces fill sample rate, channels and samples in that order. The ragged case has three
    // samples for two channels, so its second frame is incomplete.
    const struct {
        const char* name;
        engine::SoundData sound;
    } cases[] = {
        {"no channels", {44100, 0, {0.0f}}},
        {"three channels", {44100, 3, {0.0f, 0.0f, 0.0f}}},
        {"no rate", {0, 1, {0.0f}}},
        {"ragged frames", {44100, 2, {0.0f, 0.0f, 0.0f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(engine::WriteWav16(path, c.sound));
        // A refusal must come before the file is created. The cases share one path, so a file left
        // by one would fail those after it too.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // Here the sound itself is valid and only the path is not: the writer has to report that it
    // could not open the file, and does not create the directory.
    EXPECT_FALSE(engine::WriteWav16(TempPath("missing_dir") / "x.wav", {44100, 1, {0.0f}}));
}

TEST(WavCodec, ReadReportsTheFileItCouldNotUse) {
    std::string error;
    EXPECT_FALSE(engine::ReadWav(TempPath("does_not_exist.wav"), &error));
    EXPECT_NE(error.find("does_not_exist.wav"), std::string::npos) << error;

    const auto path = TempPath("broken.wav");
    {
        // The inner block closes the stream, so the four bytes are on disk before ReadWav opens
        // the file.
        std::ofstream file(path, std::ios::binary);
        file << "RIFF";
    }
    EXPECT_FALSE(engine::ReadWav(path, &error));
    // ReadWav puts the file in front of the parser's own reason, so one message tells both which
    // file and why.
    EXPECT_NE(error.find("broken.wav: truncated header"), std::string::npos) << error;
    std::filesystem::remove(path);
}

}  // namespace
