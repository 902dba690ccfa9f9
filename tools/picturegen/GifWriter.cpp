/*
 * Turns a list of pictures into one endlessly looping GIF held in memory. A first pass over the
 * frames collects the opaque colours and reduces them to one palette shared by the whole
 * animation; a second pass maps each pixel to a palette index, compresses the indices and appends
 * them as blocks. Both passes must use the same alpha threshold and the same blending with the
 * matte, so that each colour looked up in the second was counted in the first. Sorting the colours
 * makes equal input give equal bytes.
 */
#include "GifWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace GifWriter {
namespace {

// The last of the 256 entries is kept for transparency, so colours use 0 to 254 and cannot clash
// with it.
constexpr int transparentIndex = 255;
constexpr int maxColours = 255;

struct Counted {
    QRgb colour;
    std::uint32_t count;
};

int channel(QRgb c, int i) {
    return i == 0 ? qRed(c) : i == 1 ? qGreen(c) : qBlue(c);
}

// Median cut: split the box holding the widest channel range (weighted by its pixel count)
// at its weighted median until there are enough boxes.
std::vector<QRgb> medianCut(std::vector<Counted> colours) {
    struct Box {
        std::size_t begin, end;
    };
    // Returns the widest range of the three channels and stores that channel in widest; on a tie
    // the earlier channel wins.
    auto spread = [&](const Box& b, int& widest) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(colours[i].colour, ch));
                hi = std::max(hi, channel(colours[i].colour, ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                widest = ch;
            }
        }
        return best;
    };
    // Boxes are index ranges into colours and never overlap, so sorting inside one leaves the
    // others intact. The list must not be empty, because each box is averaged at the end.
    std::vector<Box> boxes{{0, colours.size()}};
    while (boxes.size() < std::size_t(maxColours)) {
        double bestScore = 0;
        std::size_t pick = boxes.size();
        int pickChannel = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            // A box with a single colour cannot be split.
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            int ch = 0;
            const int s = spread(boxes[b], ch);
            std::uint64_t weight = 0;
            for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i)
                weight += colours[i].count;
            // The square root dampens the pixel count, so a large flat area does not take all the
            // splits from rarer but more varied colours.
            const double score = double(s) * std::sqrt(double(weight));
            if (s > 0 && score > bestScore) {
                bestScore = score;
                pick = b;
                pickChannel = ch;
            }
        }
        // Stops early when no box has any range left to split.
        if (pick == boxes.size())
            break;
        Box box = boxes[pick];
        auto first = colours.begin() + std::ptrdiff_t(box.begin);
        auto last = colours.begin() + std::ptrdiff_t(box.end);
        // A stable sort keeps colours with equal channel values in their earlier order, so the
        // palette does not depend on the library's sorting method.
        std::stable_sort(first, last, [&](const Counted& a, const Counted& b) {
            return channel(a.colour, pickChannel) < channel(b.colour, pickChannel);
        });
        std::uint64_t total = 0;
        for (auto it = first; it != last; ++it)
            total += it->count;
        std::uint64_t run = 0;
        // Both halves keep at least one colour: the cut starts after the first, and the loop stops
        // before the last. Counts of 5, 1, 1, 1 cut after the first; counts of 1, 1, 1, 5 cut
        // before the last.
        std::size_t cut = box.begin + 1;
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            run += colours[i].count;
            cut = i + 1;
            if (run * 2 >= total)
                break;
        }
        boxes[pick] = {box.begin, cut};
        boxes.push_back({cut, box.end});
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        // Each palette entry is the mean of its box weighted by pixel count, so frequent colours
        // shift the least.
        double sum[3] = {0, 0, 0};
        double n = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += double(channel(colours[i].colour, ch)) * colours[i].count;
            n += colours[i].count;
        }
        palette.push_back(
            qRgb(int(sum[0] / n + 0.5), int(sum[1] / n + 0.5), int(sum[2] / n + 0.5)));
    }
    return palette;
}

// Blends a pixel onto the matte. The colour is already multiplied by its alpha, so only the matte
// is scaled: alpha 128, channel 100 and matte 200 give 100 + 100 = 200. The added 127 rounds to
// nearest.
QRgb flatten(QRgb premultiplied, QRgb matte) {
    const int a = qAlpha(premultiplied);
    auto mix = [&](int c, int m) { return std::min(255, c + (m * (255 - a) + 127) / 255); };
    return qRgb(mix(qRed(premultiplied), qRed(matte)), mix(qGreen(premultiplied), qGreen(matte)),
                mix(qBlue(premultiplied), qBlue(matte)));
}

// Packs codes of varying width into bytes, lowest bit first as GIF requires. Fewer than 8 bits
// wait between calls, so a 12-bit code fits the buffer easily. Writing 256 in 9 bits emits a zero
// byte and leaves a single 1 bit waiting.
class BitWriter {
public:
    void put(int code, int bits) {
        m_buffer |= std::uint32_t(code) << m_used;
        m_used += bits;
        while (m_used >= 8) {
            m_bytes.push_back(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_used -= 8;
        }
    }
    // Pads the last byte with zero bits. The bytes gathered so far are kept, so use one writer for
    // one stream.
    QByteArray finish() {
        if (m_used > 0)
            m_bytes.push_back(char(m_buffer & 0xFF));
        m_buffer = 0;
        m_used = 0;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    std::uint32_t m_buffer = 0;
    int m_used = 0;
};

// The table grows one code behind the decoder's reading, so the width goes up only once the
// next free code no longer fits; a full table is cleared and started again.
QByteArray lzw(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    // With a code size of 8 the pixel values take codes 0 to 255, clear is 256, end is 257 and new
    // strings start at 258. Each index must be below clear.
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    // Indexed by the code of a known string and the next pixel, it holds the code of the longer
    // string, or -1. This takes about two megabytes, allocated for each frame.
    std::vector<std::int16_t> table(std::size_t(4096) * 256, -1);
    auto reset = [&] { std::fill(table.begin(), table.end(), std::int16_t(-1)); };
    BitWriter out;
    int width = minCodeSize + 1;
    int next = clear + 2;
    out.put(clear, width);
    if (indices.empty()) {
        out.put(end, width);
        return out.finish();
    }
    int prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const int k = indices[i];
        const std::size_t slot = std::size_t(prefix) * 256 + std::size_t(k);
        // As long as the longer string is known, nothing is written and the match grows.
        if (table[slot] >= 0) {
            prefix = table[slot];
            continue;
        }
        out.put(prefix, width);
        if (next < 4096) {
            table[slot] = std::int16_t(next++);
            // At 9 bits, handing out code 512 makes next 513, and only then does the width become
            // 10.
            if (next > (1 << width) && width < 12)
                ++width;
        } else {
            // The clear code still goes out at the old width, because the reader changes width
            // only after seeing it. The pixel k is not lost: it begins the first string of the new
            // table.
            out.put(clear, width);
            reset();
            width = minCodeSize + 1;
            next = clear + 2;
        }
        prefix = k;
    }
    out.put(prefix, width);
    out.put(end, width);
    return out.finish();
}

void put16(QByteArray& out, int value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

// GIF data travels in blocks of up to 255 bytes, each led by its length and closed by a zero: 600
// bytes become 255, 255 and 90.
void putBlocks(QByteArray& out, const QByteArray& data) {
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out.push_back(char(n));
        out.append(data.constData() + at, n);
    }
    out.push_back('\0');
}

} // namespace

QByteArray encode(const std::vector<QImage>& input, int delayCentiseconds, const QColor& matte) {
    // With no frames the result is empty, not a file without pictures.
    if (input.empty())
        return {};
    // The first frame sets the size for all of them, so each frame must have these dimensions.
    const QSize size = input.front().size();
    std::vector<QImage> frames;
    // One known format lets the loops below read the rows directly as 32-bit premultiplied pixels.
    for (const QImage& f : input)
        frames.push_back(f.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    // Opaque colours of every frame, flattened, counted and sorted so the palette is the same
    // on every run.
    std::vector<QRgb> all;
    bool anyTransparent = false;
    for (const QImage& f : frames) {
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                // GIF pixels are either clear or solid, so alpha is cut at half: 127 becomes
                // transparent, 128 is blended onto the matte.
                if (qAlpha(line[x]) < 128)
                    anyTransparent = true;
                else
                    all.push_back(flatten(line[x], matte.rgb()) | 0xFF000000u);
            }
        }
    }
    std::sort(all.begin(), all.end());
    std::vector<Counted> counted;
    // Sorting has put equal colours side by side, so comparing with the last entry is enough to
    // count them.
    for (QRgb c : all) {
        if (!counted.empty() && counted.back().colour == c)
            ++counted.back().count;
        else
            counted.push_back({c, 1});
    }
    std::vector<QRgb> palette;
    // Up to 255 colours are kept exactly; only beyond that are they merged.
    if (counted.size() <= std::size_t(maxColours)) {
        for (const Counted& c : counted)
            palette.push_back(c.colour);
    } else {
        palette = medianCut(counted);
    }
    // The header promises 256 entries, so unused ones are filled with black.
    palette.resize(256, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out.push_back(char(0xF7)); // global table of 256 colours, 8 bits per primary
    out.push_back(char(anyTransparent ? transparentIndex : 0));
    out.push_back('\0');
    for (QRgb c : palette) {
        out.push_back(char(qRed(c)));
        out.push_back(char(qGreen(c)));
        out.push_back(char(qBlue(c)));
    }
    // The length is given explicitly: 3 lead bytes, 11 of name and 2 that open the loop count.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    put16(out, 0); // loop forever
    out.push_back('\0');

    // Shared by all frames, as the palette is, so each distinct colour is searched for only once.
    std::unordered_map<QRgb, std::uint8_t> nearest;
    auto indexOf = [&](QRgb c) -> std::uint8_t {
        const auto found = nearest.find(c);
        if (found != nearest.end())
            return found->second;
        int best = 0;
        int bestDistance = 1 << 30;
        for (int i = 0; i < maxColours; ++i) {
            const int dr = qRed(c) - qRed(palette[std::size_t(i)]);
            const int dg = qGreen(c) - qGreen(palette[std::size_t(i)]);
            const int db = qBlue(c) - qBlue(palette[std::size_t(i)]);
            // Green differences weigh most and blue least, roughly as the eye sees them. The
            // largest possible sum is 585225, well below the starting distance.
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        nearest.emplace(c, std::uint8_t(best));
        return std::uint8_t(best);
    };

    for (const QImage& f : frames) {
        // Graphic control: restore to background after each frame, transparency when used.
        out.append("\x21\xF9\x04", 3);
        out.push_back(char((2 << 2) | (anyTransparent ? 1 : 0)));
        put16(out, delayCentiseconds);
        out.push_back(char(anyTransparent ? transparentIndex : 0));
        out.push_back('\0');
        out.push_back('\x2C');
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        // No flags: the frame has no colour table of its own and its rows are not interlaced.
        out.push_back('\0');
        std::vector<std::uint8_t> indices;
        indices.reserve(std::size_t(size.width()) * std::size_t(size.height()));
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (qAlpha(line[x]) < 128)
                    indices.push_back(std::uint8_t(transparentIndex));
                else
                    indices.push_back(indexOf(flatten(line[x], matte.rgb()) | 0xFF000000u));
            }
        }
        // The reader takes its first code width from this byte, so it must equal the code size
        // passed to lzw.
        out.push_back(char(8));
        putBlocks(out, lzw(indices, 8));
    }
    out.push_back('\x3B');
    return out;
}

} // namespace GifWriter
