// The desktop's speech service, speech-dispatcher, as the window speaks through it. Its client
// library is loaded only when speech is wanted, so that the program installs and runs where
// speech-dispatcher is not.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bigdeal::window {

class SpeechService {
  public:
    /// The client library's calls; loaded by `open`.
    struct Library;

    /// A connection to speech-dispatcher, which its client library starts if it is not running
    /// yet; nullptr and a one-line reason in `error` when the library is not installed or no
    /// speech-dispatcher answers.
    static std::unique_ptr<SpeechService> open(std::string& error);

    /// Made by `open` only.
    SpeechService(const Library& library, void* connection);
    SpeechService(const SpeechService&) = delete;
    SpeechService& operator=(const SpeechService&) = delete;
    ~SpeechService();

    /// Says the UTF-8 text in German, cutting short what this program still has to say; what
    /// other programs say (the screen reader) is left to speech-dispatcher's priorities. Once
    /// the service has gone away, the window is silent.
    void say(std::string_view text);

  private:
    void close();

    const Library& library_;
    void* connection_;
};

}  // namespace bigdeal::window
