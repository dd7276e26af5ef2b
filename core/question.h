#pragma once

#include <string_view>

namespace korvane {

// A yes/no style confirmation that the front end answers (a message box in
// the window, a fixed answer in the batch front end and in tests).
enum class Answer { ok, cancel };

class Question {
public:
    virtual ~Question() = default;
    // Shows `text` under `title` with the buttons OK and Cancel.
    virtual Answer ask(std::string_view text, std::string_view title) = 0;
};

// Answers every question the same way, and counts the questions asked.
class FixedAnswer : public Question {
public:
    explicit FixedAnswer(Answer a) : answer(a) {}
    Answer ask(std::string_view, std::string_view) override
    {
        ++asked;
        return answer;
    }
    Answer answer;
    int asked = 0;
};

}  // namespace korvane
