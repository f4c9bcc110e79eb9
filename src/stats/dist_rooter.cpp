// One step of the bracketing root search; see dist_rooter.h for the
// protocol. States: 0 first call, 1 no point inside the bounds yet,
// 2 after a restart, 3 searching on one side, 4 bracket held in x[1], x[2].
#include "stats/dist_rooter.h"

#include <cmath>

namespace pm {

namespace {

// The tolerances are single-precision constants widened to double.
const double kTiny = static_cast<double>(1e-17f);
const double kRelative = static_cast<double>(1e-14f);
const double kMinStep = static_cast<double>(1e-6f);

struct Step {
  double* x;
  double* f;
  double* d;
  int* s;
  int entry_state;

  void keep_trial() {  // the trial point becomes the kept point
    x[1] = x[0];
    f[1] = f[0];
    d[1] = d[0];
  }

  void finish(double t) {
    if (entry_state == 3) {
      if ((x[2] < x[0] && t < x[1]) || (x[2] >= x[0] && t > x[2]))
        t = (x[1] + x[2]) / 2.0;
    }
    x[0] = t;
  }

  // Restart from the inside point p towards the outside point q.
  void restart(int p, int q) {
    const double qx = x[q], qf = f[q], qd = d[q];
    const double px = x[p], pf = f[p], pd = d[p];
    const int ps = s[p];
    x[2] = qx;
    f[2] = qf;
    d[2] = qd;
    s[2] = 0;
    x[1] = px;
    f[1] = pf;
    d[1] = pd;
    s[1] = ps;
    x[0] = 1.0078125 * x[1] - 0.0078125 * x[2];
    s[3] = 2;
  }

  void bound_step() {
    if (d[0] == 0.0) {
      if (d[1] != 0.0) d[0] = std::copysign(kMinStep, d[1]);
    } else if (d[1] == 0.0) {
      d[1] = std::copysign(kMinStep, d[0]);
    }
    double t;
    if (std::fabs(d[0] - d[1]) <= kTiny) {
      t = -4.0 * x[0];
      if (t == 0.0) t = 16.0;
    } else {
      t = (d[0] * x[1] - x[0] * d[1]) / (d[0] - d[1]);
      if (std::fabs(d[0]) < std::fabs(d[1])) keep_trial();
    }
    finish(t);
  }

  void secant(double base) {
    if (std::fabs(f[0] - f[1]) <= kTiny) {
      bound_step();
      return;
    }
    const double m = std::fabs(base) * kMinStep;
    double t = (x[1] * f[0] - f[1] * x[0]) / (f[0] - f[1]);
    if (std::fabs(f[1]) <= std::fabs(f[0])) {
      t += (x[0] < x[1]) ? m : -m;
    } else {
      t += (x[0] < x[1]) ? -m : m;
      keep_trial();
    }
    finish(t);
  }

  void one_side_step() {
    double base = x[1];
    if (std::fabs(f[0]) < std::fabs(f[1])) {
      base = x[0];
      f[1] = (f[0] + f[1]) / 2.0;
    }
    secant(base);
  }

  void form_bracket() {
    s[3] = 4;
    if (x[0] < x[1]) {
      x[2] = x[1];
      f[2] = f[1];
      s[2] = s[1];
      x[1] = x[0];
      f[1] = f[0];
    } else {
      x[2] = x[0];
      f[2] = f[0];
      s[2] = s[0];
    }
    x[0] = (x[2] * f[1] - f[2] * x[1]) / (f[1] - f[2]);
    s[1] = 0;
  }

  void retreat() {
    s[3] = 3;
    x[2] = x[0];
    d[2] = d[0];
    finish(0.25 * x[0] + 0.75 * x[1]);
  }

  void bracket_step() {
    bool have = false;
    double t = 0.0;
    bool regular = s[0] != s[1];
    if (!regular) {
      const int opposite = (s[0] == s[2]) ? 1 : 2;
      if (std::isnan(f[0])) {
        f[opposite] /= 2.0;
        regular = true;
      } else {
        t = (x[0] + x[opposite]) / 2.0;
        have = true;
      }
    }
    if (regular) {
      const int end = (std::fabs(f[2]) < std::fabs(f[1])) ? 2 : 1;
      if (f[end] != f[0]) {
        const double c = (x[end] * f[0] - f[end] * x[0]) / (f[0] - f[end]);
        if (x[1] < c && c < x[2]) {
          t = c;
          have = true;
        }
      }
    }
    if (s[0] == s[2]) {
      x[2] = x[0];
      f[2] = f[0];
    } else {
      x[1] = x[0];
      f[1] = f[0];
    }
    if (!have) t = (f[1] * x[2] - f[2] * x[1]) / (f[1] - f[2]);
    x[0] = t;
    if (std::fabs(t) >= kTiny) {
      if (std::fabs(x[1] - x[2]) <= std::fabs(t) * kRelative) s[3] = 0;
    } else if (std::fabs(t - x[2]) <= kTiny) {
      s[3] = 0;
    }
    s[1] = s[0];
  }
};

}  // namespace

void rooter_(double* x, double* f, double* d, int* s) {
  Step st{x, f, d, s, s[3]};
  const int pi = s[0] * s[1];

  if (s[0] != 0 && std::fabs(f[0]) <= kTiny * (1.0 + std::fabs(x[0])) && f[0] <= kRelative) {
    s[3] = 0;
    return;
  }

  switch (st.entry_state) {
    case 0:
      x[2] = x[1];
      f[2] = f[1];
      d[2] = d[1];
      s[2] = s[1];
      if (s[1] == 0) {
        if (s[0] != 0) {
          st.restart(0, 1);
        } else {
          s[3] = 1;
          st.bound_step();
        }
      } else if (std::fabs(f[1]) <= kTiny) {
        x[0] = x[1];
        f[0] = f[1];
        d[0] = d[1];
        s[0] = s[1];
        s[3] = 0;
      } else if (pi == 1) {
        s[3] = 3;
        st.secant(0.0);
      } else if (pi == -1) {
        st.form_bracket();
      } else {  // s0 == 0: only the second start point is inside
        st.restart(1, 0);
      }
      return;
    case 1:
      if (s[0] != 0)
        st.restart(0, 1);
      else
        st.bound_step();
      return;
    case 2:
      if (pi == -1) {
        st.form_bracket();
      } else if (pi == 1) {
        s[3] = 3;
        st.one_side_step();
      } else {
        st.retreat();
      }
      return;
    case 3:
      if (pi == -1) {
        st.form_bracket();
      } else if (pi == 1) {
        st.one_side_step();
      } else if (std::fabs(d[0]) + kTiny < std::fabs(d[2])) {
        const double old = x[0];
        x[0] = (d[0] * x[2] - d[2] * x[0]) / (d[0] - d[2]);
        x[2] = old;
        d[2] = d[0];
      } else {
        st.retreat();
      }
      return;
    default:
      st.bracket_step();
      return;
  }
}

}  // namespace pm
