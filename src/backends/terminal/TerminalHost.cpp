// The terminal host: pictures painted as terminal cells (and drawn pixel-exact where the
// terminal speaks a graphics protocol), keys decoded from the terminal (or read from standard
// input when that is not the terminal), signals turned into ends and redraws.
#include "backends/terminal/TerminalHost.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>

#include "backends/terminal/BlockSymbols.h"
#include "backends/terminal/CellPicture.h"
#include "backends/terminal/KeyDecoder.h"
#include "backends/terminal/PixelPicture.h"
#include "backends/terminal/ScreenPainter.h"
#include "backends/terminal/TerminalEnvironment.h"
#include "backends/terminal/TerminalQueries.h"
#include "backends/terminal/TerminalSession.h"
#include "backends/terminal/TextScreen.h"
#include "keys/StdinKeys.h"

extern char** environ;

namespace bigdeal {

namespace {

using Clock = std::chrono::steady_clock;

/// The key text of Ctrl+C.
constexpr std::string_view kCtrlC = "\x03";

/// How long the terminal may take to answer the queries at the start before the show begins.
constexpr std::chrono::milliseconds kAnswerDeadline{100};
/// How long answers may still come after that, as over a slow link: until then, an Esc at the
/// end of what arrived waits for the rest of its answer, and the way out waits to swallow it.
constexpr std::chrono::milliseconds kAnswerPatience{2000};

/// The keys kept while the terminal is too small, as many as the PC's keyboard buffer held;
/// the PC dropped keys past them with a beep, and so does the host.
constexpr std::size_t kKeysKeptWhileTooSmall = 15;

/// What the command line and the environment asked of the host.
struct TerminalSettings {
    TerminalDrawing drawing = TerminalDrawing::Picture;
    ColourDepth depth = ColourDepth::Standard16;
    GraphicsProtocol protocol = GraphicsProtocol::None;
    std::chrono::milliseconds escapeDelay{};
};

class TerminalHost : public Host {
  public:
    TerminalHost(std::unique_ptr<TerminalSession> session, const TerminalSettings& settings,
                 int keyboardFd)
        : session_(std::move(session)),
          drawing_(settings.drawing),
          painter_(settings.depth),
          escapeDelay_(settings.escapeDelay),
          keyboardFd_(keyboardFd) {
        if (keyboardFd_ < 0) {
            stdinKeys_.emplace(STDIN_FILENO);
        }
        if (drawing_ == TerminalDrawing::TextOnly) {
            return;
        }
        // Only a terminal that is also the keyboard can be asked: its answers arrive there.
        if (keyboardFd_ >= 0) {
            askTerminal();
        }
        const GraphicsProtocol protocol = protocolOf(settings.protocol, answers_);
        if (protocol != GraphicsProtocol::None) {
            pixels_.emplace(protocol);
        }
        if (protocol == GraphicsProtocol::Sixel) {
            session_->setRestoring(answers_.sixelsFromCorner ? kSixelsFromCorner : kSixelsAtCursor);
        }
    }

    ~TerminalHost() override { restore(); }

    void present(const Frame& frame) override {
        if (drawing_ == TerminalDrawing::TextOnly) {
            text_ = textPictureOf(frame);
        } else {
            picture_ = pictureOf(frame, blocks_);
        }
        if (pixels_) {
            pixels_->show(frame);
        }
        wait_ = frame.wait;
        hasPicture_ = true;
        takeSignals();
        paint();
    }

    KeyInput pollKey() override {
        takeSignals();
        if (stopped()) {
            return {KeyInput::Kind::End, {}};
        }
        if (tooSmall()) {
            return keysWhileTooSmall(KeyInput::Kind::None);
        }
        if (stdinKeys_) {
            return checked(stdinKeys_->poll());
        }
        if (heldKeys_.empty() && !decoder_.hasKey()) {
            readKeyboard(0);
        }
        if (heldKeys_.empty() && !decoder_.hasKey() && decoder_.isHoldingBack() &&
            Clock::now() >= holdingBackUntil()) {
            decoder_.timeout();
        }
        return nextKey(KeyInput::Kind::None);
    }

    KeyInput waitKey() override { return waitKeyOr(-1); }

    KeyInput waitKeyOrInput(int fd) override { return waitKeyOr(fd); }

    void discardTypedAhead() override {
        if (stdinKeys_) {
            stdinKeys_->discard();
            return;
        }
        heldKeys_.clear();
        if (answersOutstanding()) {
            // Flushing the terminal's queue could cut an answer on its way: what is there is
            // read, and only its keys are dropped.
            while (readKeyboard(0)) {
            }
            decoder_.dropKeys();
            return;
        }
        decoder_.clear();
        ::tcflush(keyboardFd_, TCIFLUSH);
    }

    void bell() override { session_->write("\a"); }

    bool isInteractive() const override { return keyboardFd_ >= 0; }

    void restore() override {
        swallowOutstandingAnswers();
        if (pixels_) {
            session_->write(pixels_->erase());
        }
        session_->restore();
    }

  private:
    /// Sends the queries and reads until the last answer or the deadline; keys typed
    /// meanwhile wait in the decoder. Answers that come later are still read as answers.
    void askTerminal() {
        decoder_.expectPositionReport();
        session_->write(kGraphicsQueries);
        const Clock::time_point asked = Clock::now();
        answersDue_ = asked + kAnswerPatience;
        const Clock::time_point deadline = asked + kAnswerDeadline;
        while (!answers_.complete && !keyboardGone_) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                break;
            }
            readKeyboard(static_cast<int>(left.count()));
        }
    }

    /// True while the answers to the queries may still come.
    bool answersOutstanding() const {
        return keyboardFd_ >= 0 && !answers_.complete && !keyboardGone_ &&
               Clock::now() < answersDue_;
    }

    /// Until when held-back bytes wait for more: a lone Esc is the Esc key once the terminal
    /// has been quiet for the escape delay, but while answers are outstanding it may begin
    /// one, which a slow link delivers in pieces.
    Clock::time_point holdingBackUntil() const {
        const Clock::time_point quiet = lastByteTime_ + escapeDelay_;
        return answersOutstanding() ? std::max(quiet, answersDue_) : quiet;
    }

    /// On the way out, waits for answers still outstanding and drops them with whatever else
    /// came, so that they are not left for the shell to read as typed.
    void swallowOutstandingAnswers() {
        while (answersOutstanding()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(answersDue_ - Clock::now());
            readKeyboard(
                static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        }
    }

    /// A decoded key; else `otherwise` (None for a poll), or End once the keyboard is gone.
    KeyInput nextKey(KeyInput::Kind otherwise) {
        if (!heldKeys_.empty()) {
            std::string key = std::move(heldKeys_.front());
            heldKeys_.pop_front();
            return checked({KeyInput::Kind::Key, std::move(key)});
        }
        if (decoder_.hasKey()) {
            return checked({KeyInput::Kind::Key, decoder_.takeKey()});
        }
        return {keyboardGone_ ? KeyInput::Kind::End : otherwise, {}};
    }

    /// The key as the show gets it. A terminal has no close button: Ctrl+C at a key-wait,
    /// where the machine drops it, ends the program as closing the window does; in a line
    /// input it is the break.
    KeyInput checked(KeyInput key) const {
        if (key.kind == KeyInput::Kind::Key && wait_ == WaitKind::Key && key.text == kCtrlC) {
            return {KeyInput::Kind::End, {}};
        }
        return key;
    }

    /// While the terminal is too small to show the picture, the first keys wait, the rest
    /// are dropped with a beep, but Ctrl+C ends the program. Each key is looked at once.
    KeyInput keysWhileTooSmall(KeyInput::Kind otherwise) {
        bool dropped = false;
        while (decoder_.hasKey()) {
            std::string key = decoder_.takeKey();
            if (key == kCtrlC) {
                ctrlCWhileTooSmall_ = true;
            } else if (heldKeys_.size() < kKeysKeptWhileTooSmall) {
                heldKeys_.push_back(std::move(key));
            } else {
                dropped = true;
            }
        }
        if (dropped) {
            bell();
        }
        if (ctrlCWhileTooSmall_) {
            return {KeyInput::Kind::End, {}};
        }
        return {otherwise, {}};
    }

    /// The next key, or None once `otherFd` (−1: none) has input.
    KeyInput waitKeyOr(int otherFd) {
        for (;;) {
            takeSignals();
            if (stopped()) {
                return {KeyInput::Kind::End, {}};
            }
            if (tooSmall()) {
                const KeyInput held = keysWhileTooSmall(KeyInput::Kind::None);
                if (held.kind == KeyInput::Kind::End || (!stdinKeys_ && keyboardGone_)) {
                    return {KeyInput::Kind::End, {}};
                }
                // Only a resize, Ctrl+C, a signal or the other input can change anything now.
                if (waitForInput(stdinKeys_ ? -1 : keyboardFd_, otherFd, -1) == Ready::Other) {
                    return {KeyInput::Kind::None, {}};
                }
                if (!stdinKeys_) {
                    readKeyboard(0);
                }
                continue;
            }
            if (stdinKeys_) {
                KeyInput key = checked(stdinKeys_->poll());
                if (key.kind != KeyInput::Kind::None) {
                    return key;
                }
                if (waitForInput(STDIN_FILENO, otherFd, -1) == Ready::Other) {
                    return {KeyInput::Kind::None, {}};
                }
                continue;
            }
            if (!heldKeys_.empty() || decoder_.hasKey() || keyboardGone_) {
                return nextKey(KeyInput::Kind::End);
            }
            int timeoutMs = -1;
            if (decoder_.isHoldingBack()) {
                const auto left = holdingBackUntil() - Clock::now();
                timeoutMs =
                    static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
                if (timeoutMs <= 0) {
                    decoder_.timeout();
                    continue;
                }
            }
            switch (waitForInput(keyboardFd_, otherFd, timeoutMs)) {
                case Ready::Keys:
                    readKeyboard(0);
                    break;
                case Ready::Other:
                    return {KeyInput::Kind::None, {}};
                case Ready::Nothing:
                    break;
            }
        }
    }

    bool tooSmall() const { return painter_.showsEnlargeRequest(); }

    /// What ended a wait for input.
    enum class Ready { Nothing, Keys, Other };

    /// Blocks until the keys' `fd` or `otherFd` (either −1: none) has input, a signal arrived
    /// or the time ran out (Nothing).
    Ready waitForInput(int fd, int otherFd, int timeoutMs) {
        std::array<pollfd, 3> requests = {
            {{fd, POLLIN, 0}, {otherFd, POLLIN, 0}, {session_->signalFd(), POLLIN, 0}}};
        if (::poll(requests.data(), requests.size(), timeoutMs) <= 0) {
            return Ready::Nothing;
        }
        constexpr short kInput = POLLIN | POLLHUP | POLLERR | POLLNVAL;
        if ((requests[0].revents & kInput) != 0) {
            return Ready::Keys;
        }
        return (requests[1].revents & kInput) != 0 ? Ready::Other : Ready::Nothing;
    }

    /// Reads what the keyboard has, waiting up to `timeoutMs` for it; true when it read some.
    bool readKeyboard(int timeoutMs) {
        if (keyboardGone_) {
            return false;
        }
        pollfd request{keyboardFd_, POLLIN, 0};
        if (::poll(&request, 1, timeoutMs) <= 0) {
            return false;
        }
        std::array<char, 4096> buffer{};
        const ssize_t count = ::read(keyboardFd_, buffer.data(), buffer.size());
        if (count > 0) {
            decoder_.feed({buffer.data(), static_cast<std::size_t>(count)});
            lastByteTime_ = Clock::now();
            while (decoder_.hasReply()) {
                takeAnswer(answers_, decoder_.takeReply());
            }
            return true;
        }
        if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The terminal hung up or went away.
            keyboardGone_ = true;
        }
        return false;
    }

    /// True once SIGINT asked the program to end, as the end of the keys does. SIGTERM and
    /// SIGHUP are no end of a game: they end the program by themselves once the terminal is
    /// given back, so that whoever started it can tell.
    bool stopped() const {
        const int signal = session_->stopSignal();
        if (signal == SIGTERM || signal == SIGHUP) {
            throw EndingSignal(signal);
        }
        return signal != 0;
    }

    /// Redraws everything after a resize or a resume.
    void takeSignals() {
        const SessionSignals signals = session_->takeSignals();
        if (signals.resized || signals.resumed) {
            painter_.forget();
            textPainter_.forget();
            paint();
        }
    }

    void paint() {
        if (!hasPicture_) {
            return;
        }
        const TerminalSize size = terminalSize();
        if (drawing_ == TerminalDrawing::TextOnly) {
            session_->write(paintText(size));
            return;
        }
        std::string bytes = painter_.paint(picture_, size);
        if (pixels_ && tooSmall()) {
            bytes += pixels_->erase();
        } else if (pixels_) {
            const PicturePlacement placement = placementOf(size, pixelSize_);
            bytes += pixels_->draw(placement, textUnder(placement));
        }
        if (!bytes.empty()) {
            appendCursorRest(bytes, size);
        }
        session_->write(bytes);
    }

    /// The text alone; where the terminal is too small for it, the picture's painter asks to
    /// enlarge it.
    std::string paintText(TerminalSize size) {
        if (size.columns < kSmallestTerminal.columns || size.rows < kSmallestTerminal.rows) {
            textPainter_.forget();
            return painter_.paint(picture_, size);
        }
        painter_.forget();
        return textPainter_.paint(text_, size);
    }

    /// Moves the hidden cursor to where it rests between pictures: the row where the shell's
    /// cursor is, else the top row. A terminal that shrinks keeps the cursor's row on the
    /// screen, and xterm, st and terminology scroll the saved main screen with the alternate
    /// one: resting elsewhere, the cursor cost the shell lines that it would have kept alone.
    /// The shell's row moves up as the terminal shrinks below it, and not down again.
    void appendCursorRest(std::string& bytes, TerminalSize size) {
        fewestRows_ = std::min(fewestRows_, size.rows);
        const int row = std::min(answers_.cursorRow > 0 ? answers_.cursorRow : 1, fewestRows_);
        bytes += "\x1b[" + std::to_string(row) + "H";
    }

    /// What the painter just wrote under the picture's placement.
    TextUnder textUnder(const PicturePlacement& placement) const {
        TextUnder text;
        text.everything = painter_.clearedAll();
        if (painter_.painted().empty()) {
            return text;
        }
        text.cells.assign(static_cast<std::size_t>(placement.columns * placement.rows), false);
        for (const TerminalPosition& cell : painter_.painted()) {
            const int row = cell.row - placement.top;
            const int column = cell.column - placement.left;
            if (row >= 0 && row < placement.rows && column >= 0 && column < placement.columns) {
                text.cells[static_cast<std::size_t>(row * placement.columns + column)] = true;
            }
        }
        return text;
    }

    TerminalSize terminalSize() {
        winsize size{};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 ||
            size.ws_row == 0) {
            pixelSize_ = {};
            return kSmallestTerminal;
        }
        pixelSize_ = {size.ws_xpixel, size.ws_ypixel};
        return {size.ws_col, size.ws_row};
    }

    std::unique_ptr<TerminalSession> session_;
    TerminalDrawing drawing_;
    ScreenPainter painter_;
    TextPainter textPainter_;  ///< for the text alone
    TextPicture text_;
    BlockSymbols blocks_;
    std::optional<PixelPicture> pixels_;  ///< where the terminal speaks a graphics protocol
    CellPicture picture_;
    WaitKind wait_ = WaitKind::Edit;  ///< what the last frame waits for
    bool hasPicture_ = false;
    PixelSize pixelSize_;
    std::chrono::milliseconds escapeDelay_;
    int keyboardFd_;
    std::optional<StdinKeys> stdinKeys_;
    TerminalKeyDecoder decoder_;
    std::deque<std::string> heldKeys_;  ///< taken from the decoder while too small
    bool ctrlCWhileTooSmall_ = false;
    Clock::time_point lastByteTime_{};
    TerminalAnswers answers_;  ///< to the queries at the start, so far
    Clock::time_point answersDue_{};
    int fewestRows_ = std::numeric_limits<int>::max();  ///< of the sizes painted in
    bool keyboardGone_ = false;
};

}  // namespace

std::unique_ptr<Host> openTerminalHost(TerminalDrawing drawing, std::string& error) {
    if (::isatty(STDOUT_FILENO) == 0) {
        error = "standard output is not a terminal; run bigdeal in a terminal or use --headless";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0) {
        error =
            "the terminal (TERM=dumb) cannot place text or colours; use a terminal such as "
            "xterm, or --headless";
        return nullptr;
    }
    const int keyboardFd = ::isatty(STDIN_FILENO) != 0 ? STDIN_FILENO : -1;
    auto session = TerminalSession::open(STDOUT_FILENO, keyboardFd, error);
    if (!session) {
        return nullptr;
    }
    const TerminalSettings settings{drawing, colourDepthOf(std::getenv("COLORTERM"), term),
                                    graphicsProtocolOf(environ),
                                    escapeDelayOf(std::getenv("ESCDELAY"))};
    return std::make_unique<TerminalHost>(std::move(session), settings, keyboardFd);
}

}  // namespace bigdeal
