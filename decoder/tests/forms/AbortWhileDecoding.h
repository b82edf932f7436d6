#pragma once
// A person pressing Abort in the conversion window while a given file is being decoded.

#include "forms/ConvProc.h"
#include "testing/ReadGate.h"

#include <QPushButton>
#include <memory>

// Holds the library's reads of `mp3` at its middle; once it waits there, Abort is clicked, and the
// library reads on once the question is answered (the run has asked it to pause first).
[[nodiscard]] inline std::unique_ptr<ReadGate> AbortWhileDecoding(TConvForm& form, const QString& mp3)
{
    auto gate = std::make_unique<ReadGate>(QStringList{mp3});
    QObject::connect(gate.get(), &ReadGate::held, &form, [&form, gate = gate.get()] {
        form.Button1->click();
        gate->open();
    });
    gate->arm();
    return gate;
}
