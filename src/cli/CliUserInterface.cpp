// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliUserInterface.h"

#include "cli/CliContext.h"

MessageButton CliUserInterface::showMessage(MessageKind, const QString &text,
                                            const MessageButtons &)
{
    // Every message goes to stderr whatever its kind. None is returned as though no button was
    // pressed.
    m_context.error(text);
    return MessageButton::None;
}

int CliUserInterface::showTaskDialog(MessageKind, const TaskDialog &dialog)
{
    // The heading is preferred, and the text is used only when the heading is empty. -1 is
    // returned as the choice.
    m_context.error(dialog.heading.isEmpty() ? dialog.text : dialog.heading);
    return -1;
}
