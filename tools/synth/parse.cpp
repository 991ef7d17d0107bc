// Recipe parsing: one statement a line, checked as it is read so that every fault names its line.
#include "synth.h"

#include "engine/core/numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace yb::synth {
namespace {

// Thrown by the helpers below and caught in parseRecipe, which puts the recipe name and line
// number in front. The text should therefore contain neither.
struct Fault {
    std::string what;
};

// The words are views into the line and copy nothing, so they are valid only as long as the recipe
// text. A blank line gives an empty list.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

double number(std::string_view s) {
    const auto v = yb::parseFiniteDouble(s);
    if (!v) throw Fault{"'" + std::string(s) + "' is not a number"};
    return *v;
}

// A beat count: "1.5" or a fraction "1/3".
double beats(std::string_view s) {
    auto slash = s.find('/');
    double v = slash == std::string_view::npos ? number(s) : number(s.substr(0, slash)) / number(s.substr(slash + 1));
    // The negated comparison also rejects NaN, which 0/0 yields; 1/0 yields infinity and is
    // stopped by the second test.
    if (!(v > 0) || !std::isfinite(v)) throw Fault{"note length '" + std::string(s) + "' must be above 0"};
    return v;
}

// "A4" = 440 Hz; sharps '#', flats 'b'.
std::optional<double> noteFrequency(std::string_view s) {
    // Semitones above C, because the octave number changes at C and not at A.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return std::nullopt;
    int semitone = kSemitone[s[0] - 'A'];
    std::size_t i = 1;
    if (s[i] == '#') ++semitone, ++i;
    else if (s[i] == 'b') --semitone, ++i;
    const auto octave = yb::parseNumber<int>(s.substr(i));
    if (!octave || *octave < 0 || *octave > 9) return std::nullopt;
    // A4 gives 12 * 5 + 9 = 69, the reference for 440 Hz, and C4 gives 60, about 261.6 Hz. Flats
    // and sharps may cross the octave: Cb4 is 59, the same pitch as B3.
    int midi = 12 * (*octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double pitch(std::string_view s) {
    // A note name is tried first; whatever is not one must be a plain frequency, above 0 and below
    // 24000. The strict lower bound matters to the renderer, which takes the logarithm of a ratio
    // of two pitches.
    if (auto f = noteFrequency(s)) return *f;
    const auto hz = yb::parseNumber<double>(s);
    if (hz && *hz > 0 && *hz < 24000) return *hz;
    throw Fault{"'" + std::string(s) + "' is neither a note (C4, F#5, Bb3) nor a frequency in Hz"};
}

Wave waveNamed(std::string_view s) {
    if (s == "sine") return Wave::Sine;
    if (s == "square") return Wave::Square;
    if (s == "triangle") return Wave::Triangle;
    if (s == "saw") return Wave::Saw;
    if (s == "noise") return Wave::Noise;
    throw Fault{"unknown wave '" + std::string(s) + "' (sine, square, triangle, saw or noise)"};
}

// '#' starts a comment only at the start of a word, so that sharps (F#5) stay notes.
std::string_view withoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

// Writes straight into the recipe while it reads, and keeps what one statement leaves for the
// next: the open voice, the finished voices and the last note length. A fault leaves the recipe
// half filled, so the caller has to discard it. After the last statement, unevenVoice() must be
// called to close the open voice.
class Parser {
public:
    explicit Parser(Recipe& r) : m_r(r) {}

    void statement(const std::vector<std::string_view>& w, int line) {
        m_line = line;
        // The word list must not be empty; parseRecipe skips blank lines before calling.
        std::string_view k = w[0];
        if (k == "tempo") tempo(w);
        else if (k == "peak") m_r.peak = float(single(w, 0.01, 1.0));
        else if (k == "length") m_r.length = single(w, 0.001, 600);
        else if (k == "loop") args(w, 0), m_r.loop = true;
        else if (k == "seed") m_r.seed = unsigned(single(w, 0, 4e9));
        else if (k == "rate") m_r.rate = int(single(w, 8000, 192000));
        else if (k == "instrument") instrument(w);
        else if (k == "voice") voice(w);
        else if (k == "notes") notes(w);
        else if (k == "repeat") repeat(w);
        else if (k == "tone") tone(w);
        else property(w);
    }

private:
    struct Voice {
        int line = 0;             // where the voice statement stands
        int instrument = 0;
        double beat = 0;          // where the next note starts
        double markBeat = 0;      // start of the part a repeat copies
        // Index in the recipe's events of the first one a repeat copies.
        std::size_t markEvent = 0;
    };

    static void args(const std::vector<std::string_view>& w, std::size_t n) {
        if (w.size() - 1 != n)
            throw Fault{"'" + std::string(w[0]) + "' takes " + std::to_string(n) + " value" + (n == 1 ? "" : "s")};
    }
    // The value at word `at` of a statement, which must lie in [lo, hi].
    static double ranged(const std::vector<std::string_view>& w, double lo, double hi, std::size_t at) {
        double v = number(w[at]);
        if (v < lo || v > hi) {
            std::ostringstream s;
            s << "'" << w[0] << "' value " << v << " is outside " << lo << " to " << hi;
            throw Fault{s.str()};
        }
        return v;
    }

    // The one value of a single-value statement.
    static double single(const std::vector<std::string_view>& w, double lo, double hi) {
        args(w, 1);
        return ranged(w, lo, hi, 1);
    }

    void tempo(const std::vector<std::string_view>& w) {
        // Notes are turned into seconds as they are read, so a later change of tempo would leave
        // earlier notes at the old speed.
        if (m_voice) throw Fault{"'tempo' must come before the first voice"};
        m_r.tempo = single(w, 20, 400);
    }

    int instrumentNamed(std::string_view name) const {
        // Searches only the instruments read so far, so an instrument must be defined before a
        // voice or tone uses it. Events keep the index, which stays valid when the vector grows.
        for (std::size_t i = 0; i < m_r.instruments.size(); ++i)
            if (m_r.instruments[i].name == name) return int(i);
        throw Fault{"unknown instrument '" + std::string(name) + "'"};
    }

    void instrument(const std::vector<std::string_view>& w) {
        args(w, 1);
        for (auto& i : m_r.instruments)
            if (i.name == w[1]) throw Fault{"instrument '" + std::string(w[1]) + "' is defined twice"};
        m_r.instruments.push_back(Instrument{.name = std::string(w[1])});
    }

    void property(const std::vector<std::string_view>& w) {
        std::string_view k = w[0];
        // Tested before the instrument check, so that a misspelt statement is reported as unknown
        // even when no instrument exists yet.
        bool known = k == "wave" || k == "adsr" || k == "gain" || k == "harmonic" || k == "vibrato" || k == "lowpass";
        if (!known) throw Fault{"unknown statement '" + std::string(k) + "'"};
        if (m_r.instruments.empty()) throw Fault{"'" + std::string(k) + "' outside an instrument"};
        // Properties go to the instrument defined last, even after a voice has begun. Events refer
        // to it by index, so a late change also affects notes already read.
        Instrument& in = m_r.instruments.back();
        if (k == "wave") args(w, 1), in.wave = waveNamed(w[1]);
        else if (k == "gain") in.gain = float(single(w, 0, 4));
        else if (k == "lowpass") in.lowpass = float(single(w, 20, 20000));
        else if (k == "adsr") {
            args(w, 4);
            in.attack = float(ranged(w, 0, 10, 1));
            in.decay = float(ranged(w, 0, 10, 2));
            in.sustain = float(ranged(w, 0, 1, 3));
            in.release = float(ranged(w, 0, 10, 4));
        } else if (k == "harmonic") {
            args(w, 2);
            in.harmonics.push_back({float(ranged(w, 0.01, 32, 1)), float(ranged(w, 0, 4, 2))});
        } else {
            args(w, 2);
            in.vibratoRate = float(ranged(w, 0, 30, 1));
            in.vibratoDepth = float(ranged(w, 0, 12, 2));
        }
    }

    void voice(const std::vector<std::string_view>& w) {
        args(w, 1);
        // The finished voice is kept for the length check of loops. The new one starts again at
        // beat 0, so voices sound together and not one after another.
        if (m_voice) m_ended.push_back(*m_voice);
        m_voice = Voice{.line = m_line, .instrument = instrumentNamed(w[1]), .markEvent = m_r.events.size()};
    }

    Voice& currentVoice(std::string_view what) {
        if (!m_voice) throw Fault{"'" + std::string(what) + "' outside a voice"};
        return *m_voice;
    }

    double seconds(double beatCount) const { return beatCount * 60.0 / m_r.tempo; }

    void notes(const std::vector<std::string_view>& w) {
        Voice& v = currentVoice("notes");
        for (std::size_t i = 1; i < w.size(); ++i) {
            std::string_view t = w[i];
            if (t == "|") continue;
            auto colon = t.find(':');
            // The length stays in force for the tokens that follow, across lines and voices, and a
            // rest can set it too. In "C4:1/2 D4" both notes last half a beat.
            if (colon != std::string_view::npos) m_length = beats(t.substr(colon + 1));
            std::string_view chord = t.substr(0, colon);
            if (chord != "r") addChord(v, chord);
            v.beat += m_length;
        }
        // Measured from the beat counter and not from the events, so rests at the end count
        // towards the length of a loop.
        m_r.sequenceEnd = std::max(m_r.sequenceEnd, seconds(v.beat));
    }

    // Every note of the chord gets the same start and length: "C4+E4+G4" adds three events. The
    // voice's beat is left alone; notes() moves it on once per token.
    void addChord(const Voice& v, std::string_view chord) {
        while (!chord.empty()) {
            auto plus = chord.find('+');
            double f = pitch(chord.substr(0, plus));
            m_r.events.push_back({v.instrument, seconds(v.beat), seconds(m_length), f, f});
            chord = plus == std::string_view::npos ? std::string_view{} : chord.substr(plus + 1);
        }
    }

    void repeat(const std::vector<std::string_view>& w) {
        Voice& v = currentVoice("repeat");
        // The count includes the part already written, so "repeat 1" adds nothing. After 4 beats,
        // "repeat 3" adds copies 4 and 8 beats later and leaves the voice at beat 12. A fraction
        // is cut off.
        int times = int(single(w, 1, 256));
        double span = v.beat - v.markBeat;
        // The end is fixed before copying, so the loop never picks up its own copies. The range
        // covers every event added since the mark, tones included.
        std::size_t first = v.markEvent, last = m_r.events.size();
        for (int n = 1; n < times; ++n)
            for (std::size_t e = first; e < last; ++e) {
                // Copied by value first, since push_back may move the vector's storage.
                Event copy = m_r.events[e];
                copy.start += seconds(span * n);
                m_r.events.push_back(copy);
            }
        v.beat += span * (times - 1);
        // The mark moves to the end, so the next repeat copies only what is written after this
        // one.
        v.markBeat = v.beat;
        v.markEvent = m_r.events.size();
        m_r.sequenceEnd = std::max(m_r.sequenceEnd, seconds(v.beat));
    }

    void tone(const std::vector<std::string_view>& w) {
        if (w.size() != 5 && w.size() != 6) throw Fault{"'tone' takes INSTRUMENT START DURATION FROM [TO]"};
        Event e;
        e.instrument = instrumentNamed(w[1]);
        // Start and duration are in seconds, independent of tempo. A tone needs no open voice,
        // moves no beat and does not lengthen sequenceEnd.
        e.start = ranged(w, 0, 600, 2);
        e.duration = ranged(w, 0.001, 600, 3);
        e.from = pitch(w[4]);
        e.to = w.size() == 6 ? pitch(w[5]) : e.from;
        m_r.events.push_back(e);
    }

public:
    // A loop repeats seamlessly only if every voice fills it: a shorter one is a slip.
    std::optional<std::string> unevenVoice() {
        if (m_voice) m_ended.push_back(*m_voice), m_voice.reset();
        if (!m_r.loop) return std::nullopt;
        double longest = 0;
        for (auto& v : m_ended) longest = std::max(longest, v.beat);
        for (auto& v : m_ended)
            if (longest - v.beat > 1e-6) {
                std::ostringstream s;
                s << v.line << ": voice ends at beat " << v.beat << " but the loop lasts " << longest << " beats";
                return s.str();
            }
        return std::nullopt;
    }

private:
    Recipe& m_r;
    int m_line = 0;
    std::optional<Voice> m_voice;
    std::vector<Voice> m_ended;
    double m_length = 1; // beats of a note token without its own length
};

} // namespace

std::optional<Recipe> parseRecipe(std::string_view text, std::string_view name, std::string& error) {
    Recipe r;
    Parser p(r);
    int lineNo = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        line = withoutComment(line);
        // Splitting at white space also drops the carriage return of a line that ends in CR LF.
        auto w = words(line);
        if (w.empty()) continue;
        try {
            p.statement(w, lineNo);
        } catch (const Fault& f) {
            error = std::string(name) + ":" + std::to_string(lineNo) + ": " + f.what;
            return std::nullopt;
        }
    }
    if (auto uneven = p.unevenVoice()) {
        // The message already begins with the line of the voice, so only the name is put in front.
        error = std::string(name) + ":" + *uneven;
        return std::nullopt;
    }
    if (r.events.empty()) {
        error = std::string(name) + ": the recipe makes no sound";
        return std::nullopt;
    }
    return r;
}

} // namespace yb::synth
