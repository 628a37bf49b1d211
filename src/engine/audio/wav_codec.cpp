// Reading and writing of RIFF/WAVE sound files, the format the game's sound effects ship in.
#include "engine/audio/wav_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

namespace engine {

namespace {

constexpr std::uint16_t FORMAT_PCM = 0x0001;
constexpr std::uint16_t FORMAT_IEEE_FLOAT = 0x0003;
// Says that the real code sits further into the fmt chunk; ParseFormat swaps it for that code, so
// no Format it accepts still holds this value.
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr std::size_t RIFF_HEADER_SIZE = 12;
constexpr std::size_t CHUNK_HEADER_SIZE = 8;
constexpr std::size_t FMT_MIN_SIZE = 16;
// cbSize(2) + validBits(2) + channelMask(4) + the sub-format GUID(16) after the basic 16 bytes.
constexpr std::size_t FMT_EXTENSIBLE_MIN_SIZE = 40;
// The 16 basic bytes plus 2 + 2 + 4 make 24; the 16-byte GUID that starts here ends at the 40
// required above.
constexpr std::size_t FMT_SUBFORMAT_OFFSET = 24;

// Built byte by byte, so neither the address alignment nor the host's byte order matters: 34 12
// gives 0x1234. The caller must have checked that both bytes exist.
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never passes
// through a negative int.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The array type takes literals of exactly four characters plus the terminator, so a short id must
// carry its padding space, as in "fmt ".
bool IdIs(const std::uint8_t* p, const char (&id)[5]) { return std::memcmp(p, id, 4) == 0; }

// Makes a chunk id printable for an error text. Bytes from 0x80 up become '?' whether char is
// signed (they are negative) or unsigned (they exceed 0x7F).
std::string ChunkName(const std::uint8_t* p) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(p[i]);
        name += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return name;
}

// Lets every failure be a single return statement, with or without a caller that wants the reason.
std::optional<SoundData> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// Once ParseFormat has accepted it, channels is 1 or 2, samples are whole bytes and blockAlign is
// exactly one frame; ParseWav's arithmetic depends on all three.
struct Format {
    std::uint16_t code = 0;
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

// Fills `format` from a fmt chunk payload; returns an error text, empty on success.
std::string ParseFormat(std::span<const std::uint8_t> payload, Format& format) {
    if (payload.size() < FMT_MIN_SIZE) {
        return "fmt chunk is " + std::to_string(payload.size()) + " bytes, needs at least 16";
    }
    const std::uint8_t* p = payload.data();
    format.code = ReadU16(p);
    format.channels = ReadU16(p + 2);
    format.sampleRate = ReadU32(p + 4);
    // The average byte rate at offset 8 is skipped, so a file with a wrong one still decodes.
    format.blockAlign = ReadU16(p + 12);
    format.bitsPerSample = ReadU16(p + 14);
    if (format.code == FORMAT_EXTENSIBLE) {
        if (payload.size() < FMT_EXTENSIBLE_MIN_SIZE) {
            return "extensible fmt chunk is " + std::to_string(payload.size()) +
                   " bytes, needs at least 40";
        }
        // The first two bytes of the sub-format GUID carry the plain format code.
        format.code = ReadU16(p + FMT_SUBFORMAT_OFFSET);
    }

    if (format.code != FORMAT_PCM && format.code != FORMAT_IEEE_FLOAT) {
        return "unsupported format code " + std::to_string(format.code) +
               " (only PCM and IEEE float)";
    }
    if (format.channels < 1 || format.channels > 2) {
        return "unsupported channel count " + std::to_string(format.channels) +
               " (only mono and stereo)";
    }
    // SoundData keeps the rate as an int, so the upper bound keeps ParseWav's cast positive.
    if (format.sampleRate == 0 ||
        format.sampleRate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        return "invalid sample rate " + std::to_string(format.sampleRate);
    }
    const bool pcmBitsOk = format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                           format.bitsPerSample == 24 || format.bitsPerSample == 32;
    if (format.code == FORMAT_PCM && !pcmBitsOk) {
        return "unsupported PCM sample size " + std::to_string(format.bitsPerSample) + " bits";
    }
    if (format.code == FORMAT_IEEE_FLOAT && format.bitsPerSample != 32) {
        return "unsupported float sample size " + std::to_string(format.bitsPerSample) + " bits";
    }
    // Stereo 24-bit gives 2 * 24 / 8 = 6; a file that pads such samples to 4 bytes and states 8 is
    // refused. The match also means ParseWav cannot divide by a zero blockAlign.
    const int expectedAlign = format.channels * format.bitsPerSample / 8;
    if (format.blockAlign != expectedAlign) {
        return "block align " + std::to_string(format.blockAlign) + " does not match " +
               std::to_string(format.channels) + " channels of " +
               std::to_string(format.bitsPerSample) + " bits";
    }
    return {};
}

// Needs bitsPerSample / 8 readable bytes at `p` and a format ParseFormat accepted, since the last
// case takes whatever is left as 32-bit PCM.
float DecodeSample(const std::uint8_t* p, const Format& format) {
    if (format.code == FORMAT_IEEE_FLOAT) {
        const std::uint32_t bits = ReadU32(p);
        float value;
        // Copying the bits reinterprets them without breaking the aliasing rules, and ReadU32 has
        // already put them in host order.
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) return 0.0f;
        return std::clamp(value, -1.0f, 1.0f);
    }
    switch (format.bitsPerSample) {
        case 8:
            // 8-bit WAV samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives
            // 127/128.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            // The cast to int16 restores the sign: 0x8000 becomes -32768 and so -1.
            return static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32768.0f;
        case 24: {
            // Place the 24 bits at the top of a 32-bit word so the sign comes along.
            const std::uint32_t raw = (static_cast<std::uint32_t>(p[0]) << 8) |
                                      (static_cast<std::uint32_t>(p[1]) << 16) |
                                      (static_cast<std::uint32_t>(p[2]) << 24);
            // Dividing by 256 brings the value back down with its sign: FF FF FF becomes -256,
            // then -1, then -1/8388608. The low byte is zero, so the division is exact.
            return static_cast<float>(static_cast<std::int32_t>(raw) / 256) / 8388608.0f;
        }
        default:
            // A float cannot hold every 32-bit integer, so the scaling is done in double and only
            // the final cast rounds.
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(ReadU32(p))) /
                                      2147483648.0);
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Lowest byte first, the order ReadU32 expects: 0x12345678 is written as 78 56 34 12.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutId(std::vector<std::uint8_t>& out, const char (&id)[5]) {
    // Stops at four characters so the literal's terminator stays out of the file.
    out.insert(out.end(), id, id + 4);
}

}  // namespace

double SoundData::DurationSeconds() const {
    if (sampleRate <= 0 || channels <= 0) return 0.0;
    // Counts whole frames first: 88200 stereo samples are 44100 frames, which at 44100 Hz last 1
    // second.
    return static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / sampleRate;
}

// Works in two passes: the chunk walk only notes where the first fmt and data payloads lie, and
// decoding starts once both are known, so their order in the file does not matter.
std::optional<SoundData> ParseWav(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < RIFF_HEADER_SIZE) {
        return Fail(error, "truncated header: " + std::to_string(bytes.size()) +
                               " bytes, a WAV file needs at least 12");
    }
    if (!IdIs(bytes.data(), "RIFF") || !IdIs(bytes.data() + 8, "WAVE")) {
        return Fail(error, "not a RIFF/WAVE file");
    }
    // Streaming writers often leave the RIFF size at 0 or 0xFFFFFFFF, so the chunks are walked
    // to the end of whichever is shorter: the declared size or the bytes actually present.
    const std::size_t declaredEnd = static_cast<std::size_t>(ReadU32(bytes.data() + 4)) + 8;
    // The declared size leaves out the first 8 bytes, hence the + 8 above. A declared 0 gives 8,
    // less than the header itself, and falls back to the real length.
    const std::size_t end =
        declaredEnd >= RIFF_HEADER_SIZE ? std::min(declaredEnd, bytes.size()) : bytes.size();

    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t pos = RIFF_HEADER_SIZE;
    // `pos` never passes `end`, so the unsigned subtraction cannot wrap. Fewer than 8 leftover
    // bytes cannot form a chunk header and are ignored.
    while (end - pos >= CHUNK_HEADER_SIZE) {
        const std::uint8_t* header = bytes.data() + pos;
        const std::size_t size = ReadU32(header + 4);
        pos += CHUNK_HEADER_SIZE;
        // Compared with what remains rather than by adding to `pos`, so a huge size cannot
        // overflow the sum. Chunks of unknown type are held to this as well.
        if (size > end - pos) {
            return Fail(error, "chunk '" + ChunkName(header) + "' claims " + std::to_string(size) +
                                   " bytes but only " + std::to_string(end - pos) + " remain");
        }
        const std::span<const std::uint8_t> payload = bytes.subspan(pos, size);
        // Only the first fmt and the first data chunk count; repeats are stepped over like unknown
        // chunks.
        if (IdIs(header, "fmt ") && !format) {
            Format parsed;
            if (std::string reason = ParseFormat(payload, parsed); !reason.empty()) {
                return Fail(error, std::move(reason));
            }
            format = parsed;
        } else if (IdIs(header, "data") && !data) {
            data = payload;
        }
        // A chunk of 5 bytes moves on by 6, and the cap at `end` covers a missing pad byte.
        pos += size;
        // Odd-sized chunks are followed by a pad byte, which a last chunk may lack.
        if (size % 2 == 1) pos = std::min(pos + 1, end);
    }

    if (!format) return Fail(error, "no fmt chunk");
    // An empty data chunk does count as present and gives a sound with no samples.
    if (!data) return Fail(error, "no data chunk");

    SoundData sound;
    sound.sampleRate = static_cast<int>(format->sampleRate);
    sound.channels = format->channels;
    const std::size_t frameBytes = static_cast<std::size_t>(format->blockAlign);
    const std::size_t sampleBytes = static_cast<std::size_t>(format->bitsPerSample / 8);
    // Integer division drops a partial frame: 10 bytes of 16-bit stereo, at 4 bytes a frame, give
    // 2 frames and leave 2 bytes unread.
    const std::size_t frames = data->size() / frameBytes;
    sound.samples.resize(frames * static_cast<std::size_t>(format->channels));
    const std::uint8_t* p = data->data();
    // The sample count came from whole frames, and a frame is exactly `channels` samples wide, so
    // `p` stays inside the data payload.
    for (float& sample : sound.samples) {
        sample = DecodeSample(p, *format);
        p += sampleBytes;
    }
    return sound;
}

std::optional<SoundData> ReadWav(const std::filesystem::path& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(error, "cannot open " + path.string());
    // Braces keep this from being parsed as a function declaration; iterators do not convert to
    // bytes, so the range constructor is still chosen.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                    std::istreambuf_iterator<char>()};
    if (file.bad()) return Fail(error, "cannot read " + path.string());
    // Collected locally so the path can be put in front, and so it works when the caller passed no
    // `error`.
    std::string reason;
    auto sound = ParseWav(bytes, &reason);
    if (!sound) return Fail(error, path.string() + ": " + reason);
    return sound;
}

// An empty result is the only sign of failure. A valid sound without samples still gives the 44
// header bytes, which is how WriteWav16 tells the two apart.
std::vector<std::uint8_t> EncodeWav16(const SoundData& sound) {
    if (sound.sampleRate <= 0 || sound.channels < 1 || sound.channels > 2) return {};
    const auto channels = static_cast<std::size_t>(sound.channels);
    if (sound.samples.size() % channels != 0) return {};
    constexpr std::size_t HEADER_BYTES = 44;
    const std::size_t dataBytes = sound.samples.size() * 2;
    // The RIFF size field holds 36 + dataBytes and must fit in 32 bits, so the limit is lower than
    // for the data size alone.
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - (HEADER_BYTES - 8)) return {};

    std::vector<std::uint8_t> out;
    out.reserve(HEADER_BYTES + dataBytes);
    PutId(out, "RIFF");
    PutU32(out, static_cast<std::uint32_t>(HEADER_BYTES - 8 + dataBytes));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, FORMAT_PCM);
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(sound.sampleRate));
    PutU32(out,
           static_cast<std::uint32_t>(sound.sampleRate) * static_cast<std::uint32_t>(channels) * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    PutId(out, "data");
    PutU32(out, static_cast<std::uint32_t>(dataBytes));
    for (const float sample : sound.samples) {
        // NaN fails both comparisons of clamp's contract, so it is mapped to silence first.
        const float safe = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        // Full scale gives 32768, one more than int16 holds, hence the second clamp. The factor
        // matches DecodeSample, so 0.5 is stored as 16384 and reads back as 0.5.
        const long value =
            std::clamp(std::lround(static_cast<double>(safe) * 32768.0), -32768L, 32767L);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return out;
}

bool WriteWav16(const std::filesystem::path& path, const SoundData& sound) {
    const std::vector<std::uint8_t> bytes = EncodeWav16(sound);
    if (bytes.empty()) return false;
    {
        // Opening truncates, so earlier content at `path` is lost even when the write then fails.
        // If the open itself fails, nothing is removed.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last buffered bytes, so a full disk may only show up here; the
        // stream is tested after it, not before.
        file.close();
        if (file) return true;
    }
    // The inner scope has ended, so the stream is destroyed before the delete; some platforms
    // refuse to remove an open file. The error_code overload keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

}  // namespace engine
