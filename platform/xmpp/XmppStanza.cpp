/*
 * Read-only view of a libstrophe stanza that copies its texts into Qt strings. The stanza is
 * borrowed, neither cloned nor released here, so the view must not outlive the callback that
 * supplied it.
 */
#include "platform/xmpp/XmppStanza.h"

#include <strophe.h>

namespace Corvane::Platform {

namespace {

// Keeps an absent attribute (null) apart from one that is present.
QString stanzaText(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

} // namespace

XmppStanza::XmppStanza(_xmpp_stanza_t* stanza) : m_stanza(stanza) {}

QString XmppStanza::name() const { return stanzaText(xmpp_stanza_get_name(m_stanza)); }

QString XmppStanza::ns() const { return stanzaText(xmpp_stanza_get_ns(m_stanza)); }

QString XmppStanza::from() const { return stanzaText(xmpp_stanza_get_from(m_stanza)); }

QString XmppStanza::type() const { return stanzaText(xmpp_stanza_get_type(m_stanza)); }

bool XmppStanza::isMessage() const
{
    const char* name = xmpp_stanza_get_name(m_stanza);
    if (!name || qstrcmp(name, "message") != 0)
        return false;
    // Top-level stanzas of a client stream carry its default namespace.
    const char* ns = xmpp_stanza_get_ns(m_stanza);
    // A missing namespace is accepted too; a message element of another namespace is not.
    return !ns || qstrcmp(ns, "jabber:client") == 0;
}

QString XmppStanza::body() const
{
    char* body = xmpp_message_get_body(m_stanza);
    if (!body)
        return QString();
    QString text = QString::fromUtf8(body);
    // An empty body is a body all the same.
    if (text.isNull())
        text = QStringLiteral("");
    // The library allocated the buffer from this context, so it is returned there, after the text
    // was copied.
    xmpp_free(xmpp_stanza_get_context(m_stanza), body);
    return text;
}

QString XmppStanza::toXml() const
{
    char* buffer = nullptr;
    size_t length = 0;
    // A stanza that cannot be serialised gives a null string.
    if (xmpp_stanza_to_text(m_stanza, &buffer, &length) != XMPP_EOK || !buffer)
        return QString();
    QString xml = QString::fromUtf8(buffer, qsizetype(length));
    xmpp_free(xmpp_stanza_get_context(m_stanza), buffer);
    return xml;
}

} // namespace Corvane::Platform
