// Switches the calling thread to the C locale for the scope of a file
// write, so that printf-style number output uses '.' whatever the host's
// LC_NUMERIC is. Other threads keep their locale.
#pragma once

#include <clocale>
#include <locale.h>

namespace pm {

class CLocaleScope {
 public:
  CLocaleScope() {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c_locale) previous_ = uselocale(c_locale);
  }
  ~CLocaleScope() {
    if (previous_) uselocale(previous_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace pm
