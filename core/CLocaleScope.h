#pragma once
// Makes this thread's C library formatting and scanning use the C locale for
// the object's lifetime. Qt sets the process locale from the environment; a
// decimal comma there must never change what a reader accepts or a writer
// prints.

#include <clocale>
#include <locale.h>

namespace qb {

class CLocaleScope {
public:
    CLocaleScope() : m_CLocale(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (m_CLocale != static_cast<locale_t>(nullptr)) m_Previous = uselocale(m_CLocale);
    }
    ~CLocaleScope() {
        if (m_CLocale == static_cast<locale_t>(nullptr)) return;
        uselocale(m_Previous);
        freelocale(m_CLocale);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_CLocale;
    locale_t m_Previous = static_cast<locale_t>(nullptr);
};

}  // namespace qb
