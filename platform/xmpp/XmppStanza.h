#pragma once

#include <QString>

struct _xmpp_stanza_t;

namespace Corvane::Platform {

// A received top-level stanza; valid only during the handler it is given to.
class XmppStanza {
public:
    explicit XmppStanza(_xmpp_stanza_t* stanza);
    XmppStanza(const XmppStanza&) = delete;
    XmppStanza& operator=(const XmppStanza&) = delete;

    QString name() const;
    // Null when the element names none.
    QString ns() const;
    QString from() const;
    QString type() const;
    bool isMessage() const;
    // The text of the body child with XML escapes undone; null when there is no body.
    QString body() const;
    // The element as XML, for logs.
    QString toXml() const;

private:
    _xmpp_stanza_t* m_stanza;
};

} // namespace Corvane::Platform
