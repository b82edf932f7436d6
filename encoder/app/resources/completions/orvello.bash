# bash completion for orvello

_orvello()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local form= word i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        [[ $word == -- ]] && { form=${form:-window}; break; }
        [[ -z $form && ( $word == --formats || $word == --encode ) ]] && form=$word
    done
    case $prev in
        --output-folder) local IFS=$'\n'; COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --output | --files-from) local IFS=$'\n'; COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --preset) COMPREPLY=($(compgen -W 'lowest modem isdn' -- "$cur")); return ;;
        --jobs | --format) return ;;
    esac
    if [[ $cur == -* && $i -eq $COMP_CWORD ]]; then
        case $form in
            --formats) COMPREPLY=($(compgen -W '--help --' -- "$cur")) ;;
            --encode) COMPREPLY=($(compgen -W '--output --output-folder --overwrite --jobs --preset
                --format --raw --wav --no-tags --json --quiet -q --files-from --null -0 --help --' -- "$cur")) ;;
            *) COMPREPLY=($(compgen -W '--formats --encode --help --' -- "$cur")) ;;
        esac
        return
    fi
    # wave files, and folders to go into
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X '!*.[wW][aA][vV]' -- "$cur"))
}
complete -F _orvello orvello
