// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/QuietUserInterface.h"

class CliContext;

// The terminal as the core's user interface: messages go to stderr, dialogs are answered as
// if closed, progress is not shown.
class CliUserInterface final : public QuietUserInterface
{
public:
    explicit CliUserInterface(CliContext &context) : m_context(context) {}

    MessageButton showMessage(MessageKind kind, const QString &text,
                              const MessageButtons &buttons) override;
    int showTaskDialog(MessageKind kind, const TaskDialog &dialog) override;

private:
    CliContext &m_context;
};
