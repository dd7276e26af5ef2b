#pragma once

#include <deque>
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
        fileRequests.push_back({kind, state});
        state.fileNames.clear();
        if (files.empty())
            return {};
        state.fileNames = files.front();
        files.pop_front();
        return state.fileNames;
    }
    bool askYesNo(std::string_view text, std::string_view title) override
    {
        questions.push_back({std::string(text), std::string(title)});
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

    std::deque<std::vector<std::string>> files;
    std::deque<bool> yesNo;
    std::deque<Answer> okCancel;
    std::vector<FileRequest> fileRequests;
    std::vector<Message> questions;
    std::vector<Message> notices;
};

}  // namespace korvane
