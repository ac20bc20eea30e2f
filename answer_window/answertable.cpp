/*
 * Finds answer texts by position in a fixed table, so the order of the strings decides which
 * number yields which answer.
 */
#include "answertable.h"

#include <array>

namespace {

constexpr std::array<const char *, 17> answers{
    "Yes",
    "No",
    "Ask again later",
    "My sources say no",
    "Maybe",
    "Doubtful",
    "Outlook good",
    "Outlook bad",
    "Possibly",
    "Reply hazy, try again",
    "Don't count on it",
    "Cannot predict now",
    "Signs point to yes",
    "It is decidedly so",
    "You may rely on it",
    "Not likely",
    "My sources say yes",
};

} // namespace

QString answerText(int number)
{
    Q_ASSERT(number >= 1 && number <= int(answers.size()));
    // Numbers start at 1 but the array at 0: 1 gives "Yes", 17 "My sources say yes".
    return QString::fromLatin1(answers[std::size_t(number - 1)]);
}

QString fallbackAnswer()
{
    return QStringLiteral("Sorry my Ora was disrupted");
}
