"""The analysis of variance of an orthogonal-array experiment with
statsmodels: the peer of `anova report --report anova --format json` in the
benchmarks.

    python3 anova_ols.py EXPERIMENT.csv

EXPERIMENT.csv has one row per observation: a column per factor (its level
number) and the response y. Every factor is fitted as categorical, main
effects only, by least squares; the table (sequential sums of squares,
which for a balanced array are those of every other type) goes to standard
output as JSON: one object per source with df, ss, ms, f and p (null for
the residual row)."""
import json
import math
import sys

import pandas as pd
from statsmodels.formula.api import ols
from statsmodels.stats.anova import anova_lm


def number(x):
    return None if math.isnan(x) else float(x)


def main():
    if len(sys.argv) != 2:
        print("usage: anova_ols.py EXPERIMENT.csv", file=sys.stderr)
        return 2
    data = pd.read_csv(sys.argv[1])
    factors = [c for c in data.columns if c != "y"]
    # The formula names the factors x1, x2, ... so that a factor's own name
    # (C, say, which is also patsy's C()) cannot clash with the formula's.
    names = {f"x{k}": f for k, f in enumerate(factors, start=1)}
    data = data.rename(columns={f: x for x, f in names.items()})
    terms = {f"C({x})": f for x, f in names.items()}
    model = ols("y ~ " + " + ".join(terms), data=data).fit()
    table = anova_lm(model)
    rows = [
        {"source": terms.get(source, source), "df": number(r["df"]), "ss": number(r["sum_sq"]), "ms": number(r["mean_sq"]),
         "f": number(r["F"]), "p": number(r["PR(>F)"])}
        for source, r in table.iterrows()
    ]
    json.dump({"observations": len(data), "rows": rows}, sys.stdout, indent=2)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
