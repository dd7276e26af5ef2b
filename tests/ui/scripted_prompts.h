/*
 * Stands in for the user in window tests: a question is recorded first, then answered from the
 * front of the queue for its kind. Answers must therefore be queued before the action that asks,
 * in the order the questions will come. Nothing here checks that a queue was used up, so a
 * leftover answer goes to the next question of that kind.
 */
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/user_prompts.h"

namespace korvane {

// Answers the window's dialogs from queues a test fills, and records what
// was asked. An empty queue answers "cancel".
class ScriptedPrompts : public UserPrompts {
public:
    struct FileRequest {
        FileDialogKind kind;
        FileDialogState state;
    };
    struct Message {
        std::string text;
        std::string title;
    };

    std::vector<std::string> chooseFiles(FileDialogKind kind, FileDialogState& state) override
    {
        // Recorded before the names are cleared, so the test sees the state as the caller passed
        // it in.
        fileRequests.push_back({kind, state});
        state.fileNames.clear();
        if (files.empty())
            return {};
        // The caller gets the names both in its state and as the result; after a cancel both are
        // empty.
        state.fileNames = files.front();
        files.pop_front();
        return state.fileNames;
    }
    bool askYesNo(std::string_view text, std::string_view title) override
    {
        questions.push_back({std::string(text), std::string(title)});
        // The emptiness test comes first because front() on an empty deque is undefined; no queued
        // answer counts as no.
        bool yes = !yesNo.empty() && yesNo.front();
        if (!yesNo.empty())
            yesNo.pop_front();
        return yes;
    }
    Answer askOkCancel(std::string_view text, std::string_view title) override
    {
        questions.push_back({std::string(text), std::string(title)});
        Answer a = okCancel.empty() ? Answer::cancel : okCancel.front();
        if (!okCancel.empty())
            okCancel.pop_front();
        return a;
    }
    void inform(std::string_view text, std::string_view title) override
    {
        notices.push_back({std::string(text), std::string(title)});
    }

    bool askDiscard(std::string_view text, std::string_view title) override
    {
        discardQuestions.push_back({std::string(text), std::string(title)});
        bool yes = !discard.empty() && discard.front();
        if (!discard.empty())
            discard.pop_front();
        return yes;
    }
    // A text question takes the next queued answer (nothing: cancelled); with
    // none queued it is answered with its initial text, as OK would.
    std::optional<std::string> askText(std::string_view label, std::string_view title,
                                       std::string_view initial) override
    {
        textQuestions.push_back({std::string(label), std::string(title), std::string(initial)});
        if (texts.empty())
            return std::string(initial);
        // With texts holding nullopt and "a", the first question is cancelled, the second gets "a"
        // and the third its own initial text.
        std::optional<std::string> answer = texts.front();
        texts.pop_front();
        return answer;
    }

    struct TextQuestion {
        std::string label;
        std::string title;
        std::string initial;
    };

    std::deque<std::vector<std::string>> files;
    std::deque<bool> discard;  // true: Discard; none queued: Cancel
    std::deque<std::optional<std::string>> texts;
    std::vector<Message> discardQuestions;
    std::vector<TextQuestion> textQuestions;
    std::deque<bool> yesNo;
    std::deque<Answer> okCancel;
    std::vector<FileRequest> fileRequests;
    // Holds yes/no and OK/Cancel questions together in the order asked, though their answers come
    // from separate queues.
    std::vector<Message> questions;
    std::vector<Message> notices;
};

}  // namespace korvane
