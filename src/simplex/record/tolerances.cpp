// Working tolerances, bound copies, primal shifts and pricing-weight resets.
#include "simplex/record/tolerances.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/record/model.h"
#include "lu/lu_checks.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr int kOprfreeRemoveShifts = 0x1;
constexpr int kOprfreeNoEps2Cond = 0x400;
constexpr int kOprfreeCepsByYnorm = 0x2000;

int total(const GLP* glp) { return glp->n + glp->m; }

}  // namespace

int pmi_init_expcyc(GLP* glp) {
  if (!glp || !glp->expand) return 0;
  const double len = glp->expcyclen > 0 ? glp->expcyclen : 1;
  if (glp->dual) {
    glp->ceps = 0.01 * glp->ceps0;
    glp->cepsstep = (0.99 * glp->ceps0 - 0.01 * glp->ceps0) / len;
  } else {
    glp->reps = 0.01 * glp->reps0;
    glp->repsstep = (0.99 * glp->reps0 - 0.01 * glp->reps0) / len;
  }
  return 0;
}

int pmi_set_dynreps(GLP* glp) {
  if (!glp) return 0;
  if (!glp->dual && glp->expand) {
    if (glp->expcyclen > 0 && glp->iter / glp->expcyclen > glp->expcycmax) glp->expand = 0;
  }
  if (!glp->dual && glp->expand) {
    if (glp->reps + glp->repsstep <= glp->reps0) {
      glp->reps += glp->repsstep;
    } else if (glp->fiter == 0) {
      pmi_init_expcyc(glp);
      if (glp->npshift) pmi_remove_pshifts(glp);
    }
    return 0;
  }
  glp->reps = glp->reps0;
  if (glp->fiter == 0 && glp->nfact % (glp->expcyclen + 1) == 1 &&
      (glp->oprfree & kOprfreeRemoveShifts) && glp->npshift)
    pmi_remove_pshifts(glp);
  return 0;
}

int pmi_set_dynceps(GLP* glp) {
  if (!glp) return 0;
  if (glp->dual && glp->expand) {
    if (glp->expcyclen > 0 && glp->iter / glp->expcyclen > glp->expcycmax) glp->expand = 0;
  }
  if (glp->dual && glp->expand) {
    if (glp->ceps + glp->cepsstep <= glp->ceps0) {
      glp->ceps += glp->cepsstep;
    } else if (glp->fiter == 0) {
      pmi_init_expcyc(glp);
    }
  } else {
    glp->ceps = glp->ceps0;
  }
  if (glp->oprfree & kOprfreeCepsByYnorm) {
    const double e =
        std::min(std::max(0.001 * glp->ynorm * glp->ceps, glp->ceps_min), glp->ceps_max);
    if (e > glp->ceps_min) {
      glp->ceps = e;
      if (glp->prtfg)
        pmi_spx_trace(glp, "set ceps:%e, fiter=%d, file=%s(%d)", glp->ceps, glp->fiter,
                      PM_SPX_HERE);
    }
  }
  return 0;
}

int pmi_set_dynpvteps(GLP* glp) {
  if (!glp) return 0;
  glp->pvteps = glp->iter <= 100 ? 0.1 * glp->pvteps0 : glp->pvteps0;
  if (glp->fiter > 10) {
    glp->pvteps = 1000.0 * glp->pvteps0;
  } else if (glp->fiter >= 6) {
    glp->pvteps = 100.0 * glp->pvteps0;
  } else if (glp->fiter >= 1) {
    glp->pvteps = glp->pvteps0;
  }
  return 0;
}

int pmi_do_eps2cond(GLP* glp) {
  if (!glp) return 0;
  const ModelRecord* model = glp->model;
  if (glp->mipmode || (model && model->splex_pam && model->splex_pam->mipmode)) {
    glp->oprfree |= kOprfreeNoEps2Cond;
    return 0;
  }
  if (!(glp->spxflags & 0x2) || (glp->oprfree & kOprfreeNoEps2Cond)) return 0;
  // The model record does not keep a solution record with the infeasibility
  // maxima of its last solve yet; without one the switch does not apply.
  return 0;
}

int pmi_undo_eps2cond(GLP* glp) {
  if (!glp) return 0;
  glp->reps = glp->reps0;
  glp->ceps = glp->ceps0;
  if (glp->wfact == 0 && glp->xstat == XSTAT_CONT) pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
  glp->spxflags &= ~0x80;
  return 0;
}

int pmi_remove_pshifts(GLP* glp) {
  if (!glp) return 0;
  const int N = total(glp);
  if (glp->npshift) {
    glp->pshiftcnt += 1;
    if (glp->prtfg) {
      double amax = 0.0;
      for (int j = 0; glp->pshift && j < N; ++j) amax = std::max(amax, std::fabs(glp->pshift[j]));
      pmi_spx_log(glp, glp->prtfg,
                  "\nWARNING: removing %d shifts, wfact:%d, nloop:%d, cnt:%d, |shift|=%g",
                  glp->npshift, glp->wfact, glp->nloop, glp->pshiftcnt, amax);
      if (glp->prtfg & 0x200) dbg_disp_shifts(glp);
    }
  }
  pmi_restore_bnds(glp);
  if (glp->pshiftflag) std::memset(glp->pshiftflag, 0, sizeof(int) * static_cast<size_t>(N));
  if (glp->pshift) std::memset(glp->pshift, 0, sizeof(double) * static_cast<size_t>(N));
  glp->npshift = 0;
  return 0;
}

int pmi_remove_dshifts(GLP* glp) {
  (void)glp;
  return 0;
}

int pmi_backup_bnds(GLP* glp) {
  if (!glp || !glp->lb || !glp->ub) return 0;
  const int N = total(glp);
  std::memcpy(glp->lb + N, glp->lb, sizeof(double) * static_cast<size_t>(N));
  std::memcpy(glp->ub + N, glp->ub, sizeof(double) * static_cast<size_t>(N));
  return 0;
}

int pmi_restore_bnds(GLP* glp) {
  if (!glp || !glp->lb || !glp->ub) return 0;
  const int N = total(glp);
  std::memcpy(glp->lb, glp->lb + N, sizeof(double) * static_cast<size_t>(N));
  std::memcpy(glp->ub, glp->ub + N, sizeof(double) * static_cast<size_t>(N));
  return 0;
}

int pmi_truncate_bnds(GLP* glp) {
  if (!glp || !glp->lb || !glp->ub) return 0;
  const double b = glp->bndinf;
  for (int j = 0, N = total(glp); j < N; ++j) {
    if (glp->lb[j] < -b) glp->lb[j] = -b;
    if (glp->ub[j] > b) glp->ub[j] = b;
  }
  return 0;
}

int pmi_reset_norms(GLP* glp, int restore) {
  if (!glp) return 0;
  if (glp->stpedg == 1 && glp->dnorm) {
    if (glp->iter == 0 || !glp->dnormsave) {
      for (int i = 0; i < glp->m; ++i) glp->dnorm[i] = 1.0;
    } else {
      std::memcpy(glp->dnorm, glp->dnormsave, sizeof(double) * static_cast<size_t>(glp->m));
    }
  } else if (glp->stpedg == 2 && glp->pweight) {
    const int N = total(glp);
    switch (glp->ppricing) {
      case 1:
      case 2:
      case -1:
        for (int j = 0; j < N; ++j) glp->pweight[j] = glp->cbas[j] < 0 ? 1.0 : 0.0;
        glp->normcnt = 5000;
        break;
      case 3:
        for (int j = 0; j < N; ++j)
          glp->pweight[j] = glp->cbas[j] < 0 ? (j >= glp->n ? 1.0 : glp->col[j].len) : 0.0;
        glp->normcnt = 5000;
        break;
      default:
        break;
    }
  }
  glp->nnormreset += 1;
  if (restore) pmi_restore_pertold(glp);
  return 0;
}

int pmi_restore_pertold(GLP* glp) {
  if (!glp) return 0;
  const size_t N = static_cast<size_t>(total(glp));
  const size_t m = static_cast<size_t>(glp->m);
  if (glp->dual) {
    if (glp->dpertsave && glp->cshift) std::memcpy(glp->cshift, glp->dpertsave, sizeof(double) * N);
    if (glp->dnormsave && glp->dnorm) std::memcpy(glp->dnorm, glp->dnormsave, sizeof(double) * m);
  } else {
    if (glp->pweightsave && glp->pweight)
      std::memcpy(glp->pweight, glp->pweightsave, sizeof(double) * N);
    if (glp->rhsshiftsave && glp->rhsshift)
      std::memcpy(glp->rhsshift, glp->rhsshiftsave, sizeof(double) * m);
  }
  return 0;
}

int pmi_spx_is_prepert(GLP* glp) {
  if (!glp || glp->iter != 0 || glp->nfact > 1) return 0;
  return (glp->umode & (glp->dual ? 0x8 : 0x10)) ? 1 : 0;
}

}  // namespace pm
