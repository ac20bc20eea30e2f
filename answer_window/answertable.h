#ifndef ANSWERTABLE_H
#define ANSWERTABLE_H

#include <QString>

// The answers, keyed by the numbers 1 to 17; no other number has one.
QString answerText(int number);

// What the answer label shows when the first answer is due and the counter picks none.
QString fallbackAnswer();

#endif // ANSWERTABLE_H
