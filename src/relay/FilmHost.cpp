#include "relay/FilmHost.h"

namespace bigdeal {

namespace {

/// The largest screen of any mode: the film's canvas, which smaller screens sit in the middle
/// of.
constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 350;

/// A time in the film in the hundredths of a second that GIF counts in, rounded, so that the
/// frames' delays add up to the film's times wherever they fall.
int centiseconds(std::chrono::microseconds time) {
    return static_cast<int>((time.count() + 5000) / 10000);
}

}  // namespace

FilmHost::FilmHost(std::unique_ptr<Host> replay, Pace pace, std::unique_ptr<FilmSink> sink)
    : ForwardingHost(std::move(replay)),
      innerWantsEditFrames_(inner().wantsEditFrames()),
      pace_(pace),
      sink_(std::move(sink)),
      film_(kCanvasWidth, kCanvasHeight) {}

void FilmHost::present(const Frame& frame) {
    if (frame.wait != WaitKind::Edit || innerWantsEditFrames_) {
        inner().present(frame);
    }
    pace_.presented(frame.wait);
    cutShown();
    Shown shown{.width = frame.widthPixels,
                .height = frame.heightPixels,
                .pixels = std::vector<std::uint8_t>(frame.pixels.begin(), frame.pixels.end()),
                .paletteRgb = {},
                .since = now_};
    for (std::size_t i = 0; i < frame.palette.size(); ++i) {
        shown.paletteRgb[3 * i] = frame.palette[i].red;
        shown.paletteRgb[3 * i + 1] = frame.palette[i].green;
        shown.paletteRgb[3 * i + 2] = frame.palette[i].blue;
    }
    shown_ = std::move(shown);
    if (frame.wait == WaitKind::End) {
        now_ += pace_.endMoment();
        cutShown();
        sink_->keep(film_.finish());
    }
}

KeyInput FilmHost::waitKey() {
    KeyInput key = inner().waitKey();
    if (key.kind == KeyInput::Kind::Key) {
        now_ += pace_.nextMoment();
    }
    return key;
}

void FilmHost::cutShown() {
    if (!shown_) {
        return;
    }
    // A screen replaced before it was seen for a hundredth of a second is not in the film.
    const int delay = centiseconds(now_) - centiseconds(shown_->since);
    if (delay > 0) {
        film_.add({.width = shown_->width,
                   .height = shown_->height,
                   .colourNumbers = shown_->pixels,
                   .paletteRgb = shown_->paletteRgb},
                  delay);
    }
    shown_.reset();
}

}  // namespace bigdeal
