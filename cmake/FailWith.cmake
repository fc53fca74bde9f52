# A test that can only fail, with MESSAGE: stands for tests that could not be
# built, so that a run without them cannot pass.
message(FATAL_ERROR "${MESSAGE}")
