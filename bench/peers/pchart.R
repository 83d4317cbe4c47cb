# The P-chart of the last LAST samples of a study, drawn with base graphics
# into a PNG: the peer of `defchart pchart --format png` in the benchmarks.
#
#   Rscript --vanilla --default-packages=utils,grDevices,graphics \
#     pchart.R STUDY.csv LAST OUT.png
#
# STUDY.csv is a study as `defchart export --format csv` writes it (header
# sample,deleted,date,size,defective,<category names>). Only the samples
# marked "N" count. As in defchart, PB is the mean of the sample fractions
# and the three-sigma limits are taken at the average sample size, the lower
# one clipped to 0.
args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 3) {
  message("usage: pchart.R STUDY.csv LAST OUT.png")
  quit(status = 2)
}
study <- read.csv(args[1], colClasses = c(deleted = "character", date = "character"), check.names = FALSE)
range <- tail(study, as.integer(args[2]))
kept <- range[range$deleted == "N", ]
if (nrow(kept) < 2) {
  message(args[1], ": fewer than two samples to chart")
  quit(status = 1)
}

p <- kept$defective / kept$size
pb <- mean(p)
if (pb == 0) {
  message(args[1], ": PB = 0, nothing to chart")
  quit(status = 1)
}
nbar <- mean(kept$size)
sigma <- sqrt(pb * (1 - pb) / nbar)
ucl <- pb + 3 * sigma
lcl <- max(0, pb - 3 * sigma)
top <- max(ucl, p)
pct <- function(x) sprintf("%.2f", 100 * x)

png(args[3], width = 640, height = 200, pointsize = 10)
par(fig = c(0, 0.62, 0, 1), mar = c(2.2, 3.2, 1.8, 2.6), mgp = c(2, 0.5, 0))
x <- seq_along(p)
plot(x, 100 * p, type = "o", pch = 15, cex = 0.5, ylim = c(0, 100 * top * 1.25),
     xlab = "", ylab = "P(%)", main = "P-CHART", cex.main = 1, las = 1)
limits <- 100 * c(ucl, pb, lcl)
abline(h = limits, lty = "dashed")
axis(4, at = limits, labels = c("UCL", "PB", "LCL"), las = 1, tick = FALSE)

par(fig = c(0.62, 1, 0, 1), mar = c(0, 0, 0, 0), new = TRUE)
plot.new()
legend <- c(paste0("SAMPLES ", kept$sample[1], " - ", kept$sample[nrow(kept)]),
            paste0(kept$date[1], " TO ", kept$date[nrow(kept)]),
            "",
            sprintf("AVERAGE SAMPLE SIZE=%6.0f", nbar),
            paste0("UCL=", pct(ucl), "   LCL=", pct(lcl)),
            paste0("PB=", pct(pb), "   SIGMA=", sprintf("%.3f", 100 * sigma)),
            "",
            "* CONTROL LIMITS CALCULATED",
            "ANALYSIS BASED ON NUMBER DEFECTIVE")
text(0, seq(0.9, 0.1, length.out = length(legend)), legend, adj = 0, family = "mono")
invisible(dev.off())
