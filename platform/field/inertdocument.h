// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides that a document of the field loads no resource its text names; which documents are inert
// is left to the field and the HTML reader.

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace field {

// A document that loads nothing: no image, style sheet or other resource named by the text put
// into it, neither from a file nor from the network nor from a data URL. The field's own
// document is one, and so is the one that reads pasted HTML.
class InertDocument : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

}  // namespace field
