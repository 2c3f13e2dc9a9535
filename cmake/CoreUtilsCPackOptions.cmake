# Read by CPack for each package. Every package's description starts with a synopsis of
# its own; keep CPack from putting the project's summary line before it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
