# Checks and sheets over the built assets (filled in by the asset tools).
